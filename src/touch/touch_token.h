#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class FiguresCursor;
class TokenProblems;

// One token of the figures of both built-in notations. The tokenizer has no grammar: the
// block parsers pull tokens and decide what each kind means in their notation.
class TouchToken {
public:
    // The kinds, numbered as the parsers switch on them.
    enum Kind : int {
        Bells = 0,          // '#' number
        Start = 1,          // '!' [number] p|q|s
        Positions = 2,      // '<'
        Options = 3,        // '~' letters
        Call = 4,           // number [letter], or 's' number
        PlaceNotation = 5,  // '...'
        BlockName = 6,      // a letter
        DefaultLength = 7,  // '-' number [letter]
        Length = 8,         // '(' number ')'
        Open = 9,           // '['
        Close = 10,         // '>' or ']'
        Text = 11,          // "..."
        Underline = 12,     // '_'
        End = 13,           // '*' or the end of the figures
        Error = 14,         // anything else, or a malformed token
    };

    // The balance counts call letters written after the number (up) and singles written
    // before it (down); the printed calling follows the user's style. Tokens out of place
    // are noted in the problems, which count their offsets in the figures being read.
    TouchToken(int& callSuffixBalance, TokenProblems& problems);

    void read(FiguresCursor& in);
    // Notes the token as out of place, with the report the command line writes for it;
    // the parse goes on.
    void unexpected();
    // Notes an Error token, which the parse passes over.
    void passedOver();
    void print(std::ostream& out) const;

    static constexpr unsigned kOptionLetterBits = 31;

    // The option bit of a letter: the low five bits of its code, so upper and lower case
    // alike.
    static constexpr std::uint32_t optionBit(char letter) {
        return std::uint32_t{1} << (static_cast<unsigned char>(letter) & kOptionLetterBits);
    }
    bool hasOption(char letter) const { return (options & optionBit(letter)) != 0; }
    // The value as the number it is: numbers live in a signed byte, 128 and more negative.
    int number() const { return value; }  // NOLINT(bugprone-signed-char-misuse)

    char suffix = 'b';          // call letter; p/q/s of a start; letter or blank after a length
    std::uint32_t options = 0;  // bits of the letters of an Options token
    int kind = End;
    std::string text;       // a quoted token's contents
    signed char value = 0;  // number, block letter, or the offending character
    // The digits of the token's number as written, which the value holds only modulo 256:
    // a view of the figures, which outlive the token's use of it.
    std::string_view writtenNumber;
    // Where the token lies in the figures: the offsets of its first character and of the
    // character after it.
    std::size_t start = 0;
    std::size_t end = 0;

private:
    static char readChar(FiguresCursor& in);
    static char skipSeparators(FiguresCursor& in);
    signed char readNumber(FiguresCursor& in, char first);
    // Skips separators to a number and reads it into the value; anything else makes the
    // token an Error of that character (false).
    bool readNumberOrError(FiguresCursor& in);
    // Reads the token that begins with c.
    void readRest(FiguresCursor& in, char c);

    // What a message names the token by: its description where that reads well, else
    // the characters it was read from.
    std::string describe() const;

    int* callSuffixBalance_;
    TokenProblems* problems_;
};
