/*
 * Splits text from a stream or from memory into tokens, each with a type, a text and a place.
 * next_token works on a buffer that normally holds one source line: it skips space, tries the
 * added recognisers in order, then falls back to names, numbers and single characters. When a
 * recogniser finds its token unfinished, the next line is appended and it starts again from the
 * same position. Places are counted forward through the buffer, so tokens must be placed in
 * reading order.
 */
#include "siril/tokeniser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <stdexcept>

namespace {

// ASCII is told apart without a call; other bytes go to the C library, whose locale may
// class them.
bool isSpace(char c) {
    // The range from tab to carriage return also takes in the line feed, which is why skip_space
    // tests for a line end itself.
    if (static_cast<unsigned char>(c) < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool isAlpha(char c) {
    if (static_cast<unsigned char>(c) < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlnum(char c) {
    if (static_cast<unsigned char>(c) < 0x80) return isDigit(c) || isAlpha(c);
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

tokeniser::basic_token::basic_token(const char* text, int type)
    : text_(text), length_(std::strlen(text)), type_(type) {}

// The length is tested first so that memcmp cannot read past the end. pos moves only on a match,
// which lets the caller try another recogniser from the same place.
int tokeniser::basic_token::parse(const char*& pos, const char* end, token& out) const {
    if (static_cast<std::size_t>(end - pos) < length_ || std::memcmp(pos, text_, length_) != 0)
        return no_match;
    out.text.assign(text_, length_);
    out.type = type_;
    pos += length_;
    return matched;
}

tokeniser::string_token::string_token(const char* quote, int type, bool single_line)
    : basic_token(quote, type), quote_(quote[0]), single_line_(single_line) {}

// The token's text leaves out the quotes, but pos passes both: 'ab' gives ab and moves pos by 4.
// There is no escape, so the next quote closes the string. As read_line ends each line with a line
// end, a single-line string fails there and does not ask for more.
int tokeniser::string_token::parse(const char*& pos, const char* end, token& out) const {
    if (pos == end || *pos != quote_) return no_match;
    for (const char* p = pos + 1; p != end; ++p) {
        if (*p == quote_) {
            out.text.assign(pos + 1, p);
            out.type = type();
            pos = p + 1;
            return matched;
        }
        if (*p == '\n' && single_line_) return no_match;
    }
    return need_more;
}

tokeniser::tokeniser(source from, bool newline_is_space, bool lower_names)
    : source_(from), newline_is_space_(newline_is_space), lower_names_(lower_names) {}

tokeniser::~tokeniser() = default;

// Recognisers are tried in the order they are added, so a longer text must be added before one
// that is its beginning. Only the pointer is kept, so the recogniser must live as long as it is
// used here.
void tokeniser::add_token(const basic_token* recogniser) {
    if (recogniser_count_ == kMostRecognisers)
        throw std::logic_error("tokeniser: too many recognisers");
    recognisers_[recogniser_count_++] = recogniser;
    // A recogniser with an empty text may start with any character, so the filter on first
    // characters has to let them all through.
    if (recogniser->text_length() == 0)
        starts_recogniser_.fill(true);
    else
        starts_recogniser_[static_cast<unsigned char>(recogniser->text()[0])] = true;
}

void tokeniser::validate(const token&) const {}

void tokeniser::skip_space() {
    while (pos_ < buffer_.size() && isSpace(buffer_[pos_]) &&
           (newline_is_space_ || buffer_[pos_] != '\n'))
        ++pos_;
}

// Lines are split as std::getline splits them: a last line without a line end is a line,
// and a text that ends with one has no empty line after it.
bool tokeniser::next_source_line(std::string& into) {
    if (std::istream* in = source_.stream) {
        // std::getline clears the string it fills, so the line is read apart and then added to
        // what the buffer already holds.
        std::string line;
        if (!*in || !std::getline(*in, line)) return false;
        into += line;
        return true;
    }
    const std::string_view text = source_.text;
    if (text_pos_ >= text.size()) return false;
    // A last line without a line end stops at the size of the text. For "ab" and "cd" on two
    // lines, the position goes from 0 to 3 to 6, and 6 is past the size of 5, so the next call
    // gives false.
    const std::size_t end = std::min(text.find('\n', text_pos_), text.size());
    into.append(text, text_pos_, end - text_pos_);
    text_pos_ = end + 1;
    return true;
}

// Reads one line, with its line end restored; false when no line could be read.
bool tokeniser::read_line(bool append) {
    // Dropping the old buffer first adds its line ends to the line number, which counts a string
    // over several lines in full. Appending leaves the buffer and the position alone, since a
    // token is still being read.
    if (!append) {
        // The buffer keeps its room from line to line. At the end of the input it is
        // left empty, which next_token does too.
        buffer_line_ += static_cast<int>(std::count(buffer_.begin(), buffer_.end(), '\n'));
        buffer_.clear();
        pos_ = 0;
        counted_ = 0;
        counted_line_ = buffer_line_;
        counted_line_start_ = 0;
    }
    if (!next_source_line(buffer_)) return false;
    buffer_ += '\n';
    return true;
}

// Counting resumes where the last call stopped. If a string takes indexes 0 to 4 with a line end
// at 2, and c follows at 6, the string has column 1 and span 5; c is one line further on, at
// column 6 - 3 + 1 = 4.
void tokeniser::place(token& out, std::size_t start, std::size_t end) {
    for (; counted_ < start && counted_ < buffer_.size(); ++counted_) {
        if (buffer_[counted_] == '\n') {
            ++counted_line_;
            counted_line_start_ = counted_ + 1;
        }
    }
    out.line = counted_line_;
    out.column = static_cast<int>(start - counted_line_start_) + 1;
    out.span = static_cast<int>(end - start);
}

bool tokeniser::next_token(token& out) {
    skip_space();
    while (pos_ >= buffer_.size()) {
        if (!read_line(false)) {
            buffer_.clear();
            pos_ = 0;
            return false;
        }
        skip_space();
    }

    const bool recognisable = starts_recogniser_[static_cast<unsigned char>(buffer_[pos_])];
    for (std::size_t i = 0; recognisable && i < recogniser_count_; ++i) {
        const basic_token* recogniser = recognisers_[i];
        const std::size_t length = recogniser->text_length();
        // The first character rules out most recognisers before a comparison.
        if (buffer_.size() - pos_ < length ||
            (length > 0 && recogniser->text()[0] != buffer_[pos_]) ||
            buffer_.compare(pos_, length, recogniser->text()) != 0)
            continue;
        for (;;) {
            // Taken afresh on each try, because appending a line may move the buffer's storage.
            const char* start = buffer_.data() + pos_;
            const char* at = start;
            const int result = recogniser->parse(at, buffer_.data() + buffer_.size(), out);
            if (result == basic_token::matched) {
                place(out, pos_, pos_ + static_cast<std::size_t>(at - start));
                pos_ += static_cast<std::size_t>(at - start);
                return true;
            }
            // A recogniser that wants more text gets it while the input lasts.
            if (result != basic_token::need_more || !read_line(true)) break;
        }
    }

    const std::size_t start = pos_;
    const char c = buffer_[pos_];
    if (isAlpha(c) || c == '_') {
        while (pos_ < buffer_.size() && (isAlnum(buffer_[pos_]) || buffer_[pos_] == '_')) ++pos_;
        out.text.assign(buffer_, start, pos_ - start);
        // Only names are lowered here; text matched by a recogniser keeps its case.
        if (lower_names_)
            for (char& ch : out.text)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        out.type = 'A';
    } else if (isDigit(c)) {
        while (pos_ < buffer_.size() && isDigit(buffer_[pos_])) ++pos_;
        out.text.assign(buffer_, start, pos_ - start);
        out.type = '0';
    } else {
        ++pos_;
        out.text.assign(1, c);
        // The cast keeps the type from being negative for bytes of 0x80 and above. Letters and
        // digits were taken by the branches above, so a single character cannot be mistaken for
        // type 'A' or '0'.
        out.type = static_cast<unsigned char>(c);
    }
    place(out, start, pos_);
    return true;
}
