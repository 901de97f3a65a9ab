/*
 * Turns place notation into changes with one cursor that moves forward through the text. run
 * splits the text at commas, and readBlock gathers a whole block before emitting it, so an error
 * inside a block leaves none of that block emitted.
 */
#include "ringing/place_notation.h"

#include <cctype>

namespace ringing::place_notation {

invalid::invalid() : std::invalid_argument("The place notation supplied was invalid") {}

namespace {

bool isSpace(char c) {
    // The cast matters because a negative char passed to std::isspace is undefined behaviour.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool isCross(char c) {
    return c == 'X' || c == 'x' || c == '-';
}

class reader {
public:
    // Building the cross here makes a bad n throw change::invalid even when the text is empty.
    reader(int n, std::string_view text) : text_(text), cross_(n, "X"), bells_(n) {}

    void run(const std::function<void(const change&)>& emit) {
        skipSpace();
        while (!done()) {
            readBlock(emit);
            if (done()) break;
            // Whatever stopped the block must be a comma; in "1..2" the second '.' ends up here
            // and throws.
            if (peek() != ',') throw invalid();
            ++pos_;
            skipSpace();
        }
    }

private:
    bool done() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    void skipSpace() {
        while (!done() && isSpace(peek())) ++pos_;
    }

    // Tokens may be parted by white space with at most one '.' among it.
    void skipSeparator() {
        skipSpace();
        if (!done() && peek() == '.') ++pos_;
        skipSpace();
    }

    void readBlock(const std::function<void(const change&)>& emit) {
        block_.clear();
        const bool symmetric = peek() == '&';
        if (peek() == '&' || peek() == '+') {
            ++pos_;
            skipSeparator();
        }
        while (!done() && (isAlnum(peek()) || peek() == '-')) {
            if (isCross(peek())) {
                ++pos_;
                block_.push_back(cross_);
            } else {
                std::size_t stop = pos_;
                // Places run on until a cross or separator, so "14x36" splits into 14, x and 36.
                // The run holds at least one character, as the loop above has ruled out a cross at
                // pos_.
                while (stop < text_.size() && isAlnum(text_[stop]) && text_[stop] != 'X' &&
                       text_[stop] != 'x') {
                    ++stop;
                }
                block_.emplace_back(bells_, text_.substr(pos_, stop - pos_));
                pos_ = stop;
            }
            skipSeparator();
        }
        for (const change& c : block_) emit(c);
        // A symmetric block runs back to its start, turning round on its last change.
        if (symmetric && !block_.empty()) {
            // Starts one before the last change, which is not repeated: a b c goes out as a b c b
            // a, and a single change goes out once.
            for (std::size_t i = block_.size() - 1; i-- > 0;) emit(block_[i]);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    change cross_;
    int bells_;
    std::vector<change> block_;
};

}  // namespace

void read(int n, std::string_view text, const std::function<void(const change&)>& emit) {
    reader(n, text).run(emit);
}

}  // namespace ringing::place_notation
