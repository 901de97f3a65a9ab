#include "model/record_fields.h"

#include <limits>

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

// What formatted extraction passes over before a character or a number.
bool isBlankOrLineEnd(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// How a number written by the stream begins.
bool startsNumber(int c) {
    return isDigit(c) || c == '-' || c == '+';
}

bool needsQuotes(char principle) {
    return isDigit(principle) || isBlankOrLineEnd(principle);
}

// The rest of a field that does not parse, up to and with its '|'.
void passOverRest(std::istream& in) {
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '|');
}

// After a number, one character ends the field: its '|' in a well-formed field. Anything
// else there is taken too, and a '|' after it and any blanks or line ends: such a '|'
// ends this field, not the whole record.
void endField(std::istream& in) {
    const int c = in.get();
    if (c == '|' || c == kEnd) return;
    in >> std::ws;
    if (in.peek() == '|') in.get();
}

template <typename T>
void readNumber(std::istream& in, T& field) {
    T value{};
    if (!(in >> value)) return passOverRest(in);
    field = value;
    endField(in);
}

}  // namespace

void writeLengthField(std::ostream& out, int length, char principle, int stage) {
    out << 't' << length;
    if (needsQuotes(principle))
        out << '\'' << principle << '\'';
    else
        out << principle;
    out << stage << '|';
}

void readLengthField(std::istream& in, int& length, char& principle, int& stage) {
    int value = 0;
    if (!(in >> value)) return passOverRest(in);
    length = value;
    in >> std::ws;
    const int c = in.get();
    if (c == kEnd) return;
    // A '|' is the principle only where the stage follows it, as older versions wrote
    // it; otherwise the field ends after its length.
    if (c == '|' && !startsNumber(in.peek())) return;
    principle = static_cast<char>(c);
    if (c == '\'') {
        const int quoted = in.get();
        if (quoted != kEnd && in.peek() == '\'') {
            in.get();
            principle = static_cast<char>(quoted);
        } else if (quoted != kEnd) {
            in.unget();  // a bare quote: the stage follows
        }
    }
    if (!(in >> value)) return passOverRest(in);
    stage = value;
    endField(in);
}

void readNumberField(std::istream& in, int& value) {
    readNumber(in, value);
}

void readNumberField(std::istream& in, double& value) {
    readNumber(in, value);
}
