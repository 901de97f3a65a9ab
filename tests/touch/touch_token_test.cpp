/*
 * Checks how touch figures are cut into tokens, where each token lies in the text and how an
 * unwanted one is reported. A FiguresCursor walks the figures and one TouchToken is filled afresh
 * by each read. The token refers to a balance count and a problem list owned by the caller, so
 * both must outlive it. unexpected() and passedOver() note the current token in that list and
 * therefore come after a read.
 */
#include "touch/touch_token.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "touch/figures_cursor.h"
#include "touch/token_problems.h"

namespace {

// Each token as "<kind>:<value>[:<suffix or text>]" up to and including the first End.
struct Tokens {
    std::string list;
    // An s after a call's number adds one and an s before it takes one away, so "5 7s 11" ends at
    // 1 and "s7" at -1. Plain calls and the s of a start such as !4s leave it alone.
    int balance = 0;
};

Tokens tokensOf(const std::string& figures) {
    FiguresCursor in(figures);
    TokenProblems problems(figures);
    Tokens tokens;
    TouchToken token(tokens.balance, problems);
    // The limit makes a reader that never reaches End fail its case instead of hanging; the
    // longest case needs six reads.
    for (int guard = 0; guard < 50; ++guard) {
        token.read(in);
        if (!tokens.list.empty()) tokens.list += ' ';
        tokens.list += std::to_string(token.kind) + ':' + std::to_string(token.value);
        if (token.kind == TouchToken::Call || token.kind == TouchToken::Start ||
            token.kind == TouchToken::DefaultLength)
            tokens.list += std::string(":") + token.suffix;
        if (token.kind == TouchToken::Text || token.kind == TouchToken::PlaceNotation)
            tokens.list += ":" + token.text;
        // For the letters tested, a letter sets the bit of its number in the alphabet: c is 2^3 =
        // 8 and e is 2^5 = 32, so ~ec gives 40, and X gives 2^24.
        if (token.kind == TouchToken::Options) tokens.list += ":" + std::to_string(token.options);
        if (token.kind == TouchToken::End) break;
    }
    return tokens;
}

// An error token, kind 14, carries the character that did not fit: x is 120. Figures that stop
// short give 42, the value End has too. Reading goes on after the bad character, so (x) yields a
// second error for its closing bracket.
TEST(TouchToken, ReadsEveryKind) {
    struct Case {
        const char* figures;
        // Numbers are cut to signed eight bits: 200 becomes 200 - 256 = -56 and an error, while
        // 256 becomes 0 and is read as a call.
        const char* tokens;
        int balance;
    };
    // A start with q or P has its number less 1 as value, one with s its number plus 5: !4q is 3,
    // !4s is 9. Without a number 6 is used, so !q is 5 and !s is 11.
    const Case cases[] = {
        {"5 7s 11", "4:5:b 4:7:s 4:11:b 13:42", 1},
        {"s7", "4:7:s 13:42", -1},
        {"sx", "14:120 13:42", 0},
        {"s", "14:42 13:42", 0},
        {"{5 7} 9", "4:9:b 13:42", 0},
        {"{5 7", "13:42", 0},
        {"} ;,.\t\r\n 3", "4:3:b 13:42", 0},
        {"(12)", "8:12 13:42", 0},
        {"( 12 )", "8:12 13:42", 0},
        {"(12", "14:42 13:42", 0},
        {"(x)", "14:120 14:41 13:42", 0},
        {"!4q", "1:3:q 13:42", 0},
        {"!4s", "1:9:s 13:42", 0},
        {"!2s", "1:7:s 13:42", 0},
        {"!q", "1:5:q 13:42", 0},
        {"!s", "1:11:s 13:42", 0},
        {"! 12P", "1:11:P 13:42", 0},
        {"!x", "14:120 13:42", 0},
        {"!4 q", "14:52 6:113 13:42", 0},
        {"#7", "0:7 13:42", 0},
        {"# 9", "0:9 13:42", 0},
        {"#x", "14:120 13:42", 0},
        {"-7", "7:7:  13:42", 0},
        {"-1p 3", "7:1:p 4:3:b 13:42", 0},
        {"-x", "14:120 13:42", 0},
        {"~ec 5", "3:126:40 4:5:b 13:42", 0},
        {"~e5", "3:126:32 13:42", 0},
        {"~X", "3:126:16777216 13:42", 0},
        {"'x16x16'", "5:39:x16x16 13:42", 0},
        {"\"Part {one}\" 3", "11:34:Part {one} 4:3:b 13:42", 0},
        {"'p:3.1", "5:39:p:3.1 13:42", 0},
        {"<3 5>", "2:60 4:3:b 4:5:b 10:62 13:42", 0},
        {"A[2] B", "6:65 9:91 4:2:b 10:93 6:66 13:42", 0},
        {"_*3", "12:95 13:42", 0},
        {"200", "14:-56 13:42", 0},
        {"256", "4:0:b 13:42", 0},
        {"127 128", "4:127:b 14:-128 13:42", 0},
        {"\xe9", "14:-23 13:42", 0},
        {"?", "14:63 13:42", 0},
        {"", "13:42", 0},
    };
    for (const Case& c : cases) {
        const Tokens tokens = tokensOf(c.figures);
        EXPECT_EQ(tokens.list, c.tokens) << c.figures;
        EXPECT_EQ(tokens.balance, c.balance) << c.figures;
    }
}

TEST(TouchToken, EndRepeatsPastTheEnd) {
    FiguresCursor in("3");
    TokenProblems problems;
    int balance = 0;
    TouchToken token(balance, problems);
    token.read(in);
    for (int i = 0; i < 3; ++i) {
        token.read(in);
        EXPECT_EQ(token.kind, TouchToken::End);
    }
}

TEST(TouchToken, DescribesUnexpectedTokens) {
    struct Case {
        const char* figures;
        // A std::string, because the text for !1q contains a zero byte (its value is 1 - 1 = 0):
        // with the length 31 given, the comparison covers that byte and the newline after it.
        std::string report;
    };
    const Case cases[] = {
        {"#8", "Unexpected Token 8 Bells\n"},
        {"12s", "Unexpected Token 12s\n"},
        {"A", "Unexpected Token Block A\n"},
        {"(4)", "Unexpected Token Length 4\n"},
        {"[", "Unexpected Token Open\n"},
        {">", "Unexpected Token Close\n"},
        {"", "Unexpected Token End\n"},
        {"?", "Unexpected Token Error?\n"},
        // A start prints its value as a raw character.
        {"!9s", "Unexpected Token Start Slow \x0e\n"},
        {"!1q", std::string("Unexpected Token Start Quick \0\n", 31)},
        {"<", "Unexpected Token "},
    };
    for (const Case& c : cases) {
        FiguresCursor in(c.figures);
        TokenProblems problems(c.figures);
        int balance = 0;
        TouchToken token(balance, problems);
        token.read(in);
        token.unexpected();
        ASSERT_EQ(problems.problems().size(), 1u) << c.figures;
        EXPECT_EQ(problems.problems().front().diagnostic, c.report) << c.figures;
        // unexpected() has replaced the token's value with 13, so a value still needed must be
        // taken before the call.
        EXPECT_EQ(token.value, 13);
    }
}

// Each token knows where it lies in the figures, so a problem can name its place and
// the characters it was read from.
TEST(TouchToken, KnowsItsPlaceAndNamesItselfInMessages) {
    struct Case {
        const char* figures;
        int skip;  // tokens read before the one noted
        const char* message;
        FiguresPlace place;
        int span;
    };
    // Lines and columns count from 1 and a tab is one column. In the second case two blanks, 7 and
    // a blank come before 12x on its line, which puts it at column 5 with a span of 3. End lies
    // one past the last character.
    const Case cases[] = {
        {"#7 43 99 zz", 3, "Unexpected Token Block z", {1, 10}, 1},
        {"4 14\n  7 12x", 3, "Unexpected Token 12x", {2, 5}, 3},
        {"{a comment}\n\t(12)", 0, "Unexpected Token Length 12", {2, 2}, 4},
        {"4 ?", 1, "Unexpected Token ?", {1, 3}, 1},
        {"#x 5", 0, "Unexpected Token #x", {1, 1}, 2},
        {"!4 q", 0, "Unexpected Token !4", {1, 1}, 2},
        {"< 3 >\r\n<", 3, "Unexpected Token <", {2, 1}, 1},
        {"'x16x16 and on", 0, "Unexpected Token 'x16x16 and on", {1, 1}, 14},
        {"5 ", 1, "Unexpected Token End", {1, 3}, 1},
    };
    for (const Case& c : cases) {
        FiguresCursor in(c.figures);
        TokenProblems problems(c.figures);
        int balance = 0;
        TouchToken token(balance, problems);
        for (int i = 0; i <= c.skip; ++i) token.read(in);
        token.passedOver();
        ASSERT_EQ(problems.problems().size(), 1u) << c.figures;
        const FiguresProblem& problem = problems.problems().front();
        EXPECT_EQ(problem.message, c.message) << c.figures;
        EXPECT_EQ(problem.place, c.place) << c.figures;
        EXPECT_EQ(problem.span, c.span) << c.figures;
        // passedOver() leaves the diagnostic empty, where unexpected() fills it.
        EXPECT_EQ(problem.diagnostic, "") << c.figures;
    }
}

TEST(TouchToken, NoiseKeepsOnlySoManyUnreportedProblems) {
    const std::string figures(100000, '?');
    FiguresCursor in(figures);
    TokenProblems problems(figures);
    int balance = 0;
    TouchToken token(balance, problems);
    for (token.read(in); token.kind != TouchToken::End; token.read(in)) token.passedOver();
    EXPECT_EQ(problems.problems().size(), 100u);
    // Each ? is one token one column wide, so a last place of 100 shows that the first hundred are
    // kept and later ones dropped.
    EXPECT_EQ(problems.problems().back().place, (FiguresPlace{1, 100}));
}

}  // namespace
