/*
 * Turns the characters of the figures into tokens, one for each call of read. It skips separators
 * and comments, notes where the token starts, and lets readRest choose the kind from the first
 * character and take whatever else belongs to it. The cursor carries the position between calls,
 * while the token is overwritten in place: suffix, text, options and writtenNumber change only for
 * kinds that use them and otherwise keep what an earlier token left. unexpected and passedOver
 * report from the current fields, so they have to be called before the next read.
 */
#include "touch/touch_token.h"

#include <array>
#include <sstream>
#include <string_view>

#include "touch/figures_cursor.h"
#include "touch/token_problems.h"

namespace {

// Both braces count as separators: '{' has to stop in the loop of skipSeparators for its comment
// to be skipped, and a '}' without an opening is passed over like a blank.
constexpr std::string_view kSeparators = " .,;\n\t\r{}";

// Numbers are kept modulo 256, as the byte they are stored in.
constexpr unsigned kNumberModulus = 256;
// A start's value counts its row from 0 where the figures count from 1.
constexpr int kFirstRowNumber = 1;
// A start without a row number starts from the sixth row: a backstroke start.
constexpr signed char kStartWithoutRow = 5;
// A slow start's value lies beyond the six rows of a quick six.
constexpr int kSlowStartOffset = 6;
// What a reported token's value becomes, as the parsers have always seen it.
constexpr signed char kReportedValue = 13;

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// A table of the separators, so that skipping them does not search a string for each.
constexpr std::array<bool, 256> kIsSeparator = [] {
    std::array<bool, 256> table{};
    for (char c : kSeparators) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool isSeparator(char c) {
    // A char may be signed, so without the cast a byte of 128 or more could index before the
    // table.
    return kIsSeparator[static_cast<unsigned char>(c)];
}

}  // namespace

TouchToken::TouchToken(int& callSuffixBalance, TokenProblems& problems)
    : callSuffixBalance_(&callSuffixBalance), problems_(&problems) {}

// The end of the figures reads as '*', so it always ends the block being parsed.
char TouchToken::readChar(FiguresCursor& in) {
    const int c = in.get();
    return c == FiguresCursor::kEnd ? '*' : static_cast<char>(c);
}

// Starts from a blank so that at least one character is read. Comments do not nest, as the first
// '}' ends one, and an unclosed comment runs to the end of the figures.
char TouchToken::skipSeparators(FiguresCursor& in) {
    char c = ' ';
    while (isSeparator(c)) {
        if (c == '{') {
            int inComment;
            do inComment = in.get();
            while (inComment != FiguresCursor::kEnd && inComment != '}');
        }
        c = readChar(in);
    }
    return c;
}

signed char TouchToken::readNumber(FiguresCursor& in, char first) {
    // The first digit is the character just read.
    const std::size_t from = in.offset() - 1;
    unsigned number = static_cast<unsigned>(first - '0');
    while (isDigit(in.peek())) {
        const char digit = static_cast<char>(in.get());
        // Reducing at each digit keeps a long run of digits from overflowing: 300 goes 3, 30, 44.
        // The text kept below still has the number as written.
        number = (number * 10 + static_cast<unsigned>(digit - '0')) % kNumberModulus;
    }
    writtenNumber = in.text(from, in.offset());
    return static_cast<signed char>(number);
}

// On failure the value is the character found instead of a digit. The kind becomes Error here, so
// a caller that sets its own kind has to do so before the call or only after success.
bool TouchToken::readNumberOrError(FiguresCursor& in) {
    const char d = skipSeparators(in);
    if (!isDigit(d)) {
        kind = Error;
        value = static_cast<signed char>(d);
        return false;
    }
    value = readNumber(in, d);
    return true;
}

void TouchToken::read(FiguresCursor& in) {
    const char c = skipSeparators(in);
    // The end of the figures reads as '*' without taking a character.
    start = in.offset();
    if (!in.triedPastEnd() && start > 0) --start;
    value = static_cast<signed char>(c);
    readRest(in, c);
    end = in.offset();
}

void TouchToken::readRest(FiguresCursor& in, char c) {
    switch (c) {
        case '!': {
            kind = Start;
            const char d = skipSeparators(in);
            if (isDigit(d)) {
                // "!4q" gives 3 and "!2s" gives 1 + 6 = 7; without a number, "!q" gives 5 and "!s"
                // gives 11. The letter has to follow the digits directly.
                value = static_cast<signed char>(readNumber(in, d) - kFirstRowNumber);
                suffix = readChar(in);
            } else {
                value = kStartWithoutRow;
                suffix = d;
            }
            if (suffix == 'P' || suffix == 'Q' || suffix == 'p' || suffix == 'q') return;
            if (suffix == 'S' || suffix == 's') {
                value = static_cast<signed char>(value + kSlowStartOffset);
                return;
            }
            kind = Error;
            value = static_cast<signed char>(d);
            return;
        }
        case '"':
        case '\'': {
            kind = c == '"' ? Text : PlaceNotation;
            text.assign(in.takeUntil(c));
            return;
        }
        case '#':
            kind = Bells;
            readNumberOrError(in);
            return;
        case '(': {
            if (!readNumberOrError(in)) return;
            const char close = skipSeparators(in);
            kind = close == ')' ? Length : Error;
            if (kind == Error) value = static_cast<signed char>(close);
            return;
        }
        case '*': kind = End; return;
        case '-': {
            if (!readNumberOrError(in)) return;
            kind = DefaultLength;
            // Only peeked at first, so that a character other than a letter is left for the next
            // token.
            suffix = isLetter(in.peek()) ? static_cast<char>(in.get()) : ' ';
            return;
        }
        case '<': kind = Positions; return;
        case '>':
        case ']': kind = Close; return;
        case '[': kind = Open; return;
        case '_': kind = Underline; return;
        case '~': {
            kind = Options;
            options = 0;
            for (char letter = readChar(in); isLetter(letter); letter = readChar(in))
                options |= optionBit(letter);
            return;
        }
        default: break;
    }
    if (isDigit(c)) {
        kind = Call;
        value = readNumber(in, c);
        if (isLetter(in.peek())) {
            suffix = static_cast<char>(in.get());
            // The balance rises for a letter after the number, as in "5s", and falls for "s5"; a
            // bare number, which is taken as 'b', leaves it alone. The count belongs to the caller
            // and runs on across tokens.
            ++*callSuffixBalance_;
        } else {
            suffix = 'b';
        }
    } else if (c == 's') {
        const char d = readChar(in);
        if (isDigit(d)) {
            kind = Call;
            suffix = 's';
            value = readNumber(in, d);
            --*callSuffixBalance_;
        } else {
            kind = Error;
            value = static_cast<signed char>(d);
        }
    } else if (isLetter(c)) {
        kind = BlockName;
    } else {
        kind = Error;
    }
    // A number of 128 or more, or a character beyond ASCII, is no token of the notations.
    if (value < 0) kind = Error;
}

// The value is replaced last, because both the report and the message are made from it.
void TouchToken::unexpected() {
    std::ostringstream report;
    report << "Unexpected Token ";
    print(report);
    problems_->add("Unexpected Token " + describe(), start, end, report.str());
    value = kReportedValue;
}

// Leaves the token as it is. The empty diagnostic puts the problem under the limit TokenProblems
// keeps on unreported ones.
void TouchToken::passedOver() {
    problems_->add("Unexpected Token " + describe(), start, end, {});
}

// Kinds with a printed form use it, so a bare "5" is described as "5b"; the others are quoted from
// the figures, and a token with no text there is described as "End".
std::string TouchToken::describe() const {
    switch (kind) {
        case Bells:
        case Call:
        case BlockName:
        case Length:
        case Open:
        case Close:
        case End: {
            std::ostringstream description;
            print(description);
            std::string text = description.str();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            return text;
        }
        default: break;
    }
    const std::string source = problems_->sourceText(start, end);
    return source.empty() ? std::string("End") : source;
}

// Numbers are cast to int because a signed char would print as a character. Kinds without a case
// print nothing.
void TouchToken::print(std::ostream& out) const {
    switch (kind) {
        case Bells: out << static_cast<int>(value) << " Bells\n"; break;
        case Start:
            out << (value > kSlowStartOffset ? "Start Slow " : "Start Quick ")
                << static_cast<char>(value) << '\n';
            break;
        case Call: out << static_cast<int>(value) << suffix << '\n'; break;
        case BlockName: out << "Block " << static_cast<char>(value) << '\n'; break;
        case Length: out << "Length " << static_cast<int>(value) << '\n'; break;
        case Open: out << "Open\n"; break;
        case Close: out << "Close\n"; break;
        case End: out << "End\n"; break;
        case Error: out << "Error" << static_cast<char>(value) << '\n'; break;
        default: break;
    }
}
