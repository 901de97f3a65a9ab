// Random and damaged figures through the whole proof: each ends in a verdict or a one-line
// error, never a crash, a hang or a runaway. Run under the sanitizers too.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "proof_helpers.h"

namespace {

// Figures that once needed care; they stay here.
const char* const kTrickyFigures[] = {
    "A[A]",
    "A[B[A]]",
    "A[] B[A A A A A A A A] C[B B B B B B B B] D[C C C C C C C C] D D D",
    "#35 <1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30>",
    "#2 1 2 3",
    "#3 ~c ~x 1 2 3",
    "#4 ~t ~e ~c !s 3",
    "-1 0 0 0 0",
    "-0 5 5 5",
    "(0)(0)(0)",
    "'p:x.x.x' 'b:.14' 's:14.' 'q:'",
    "!0q",
    "!12q 3",
    "~c !12s 3",
    "~t !4q 2",
    "#7 ~e ~e ~e 3",
    "<<<<",
    ">>>",
    "]]]",
    "[[[",
    "\"unterminated",
    "'unterminated",
    "{unterminated",
    "127 127 127",
    "s127",
    "#17 <3 5 7> 3 5 7 3 5 7 A[3 5] A A #8 A",
    "#7 <3> 3 3 3 3 3 3 3 3",
    "_ _ _ A[_ 3 _] A _",
    "A[\"x\"] A A",
    "\xff\xfe\x80",
    "#7 -1 <3 5> 127",
    "#16 (127) (127) (127)",
    "#7 Z[1] Y[Z Z] X[Y Y] W[X X] V[W W] W V X",
    "~x A[3] A A",
};

// The characters of the notation, and a few that are not.
const std::string kAlphabet = "0123456789 #!<>~[]()-_*{}\"'.,;:\nbspqhxzABCQecto\t|?\x80";

bool endsWell(const std::string& figures, const std::string& text) {
    // An error has to be a single line without a line feed at its end, so a second message or any
    // proof text after it counts as a bad ending.
    if (text.rfind("Error: ", 0) == 0) return text.find('\n') == std::string::npos;
    // Otherwise a heading: the length, then the title.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Empty figures fail here whatever the text, so callers must deal with them first. The size
    // test keeps text[digits] in range when the text is nothing but digits.
    return !figures.empty() && digits > 0 && digits < text.size() && text[digits] == ' ' &&
           text.find("Caught Exception") == std::string::npos;
}

// The figures are taken by value, so the seed stays whole; the generator is a reference, so each
// call carries its sequence on.
std::string mutate(std::string figures, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which lets an insertion land at the end. The other
        // edits need a character there, so they do nothing at the end or on empty figures.
        const std::size_t at = figures.empty() ? 0 : random() % (figures.size() + 1);
        switch (random() % 4) {
            case 0: figures.insert(at, 1, kAlphabet[random() % kAlphabet.size()]); break;
            case 1:
                // Takes out one to three characters; erase stops at the end of the string by
                // itself.
                if (at < figures.size()) figures.erase(at, 1 + random() % 3);
                break;
            case 2:
                if (at < figures.size()) {
                    // The piece is copied before the string changes, then put in at a second
                    // random place, which can double brackets, calls or block letters.
                    const std::string piece = figures.substr(at, 1 + random() % 6);
                    figures.insert(random() % (figures.size() + 1), piece);
                }
                break;
            default:
                // Any byte value can come up, a NUL or one outside ASCII included.
                if (at < figures.size()) figures[at] = static_cast<char>(random() % 256);
                break;
        }
    }
    return figures;
}

std::string randomFigures(std::mt19937& random) {
    std::string figures;
    // From 0 to 39 characters, so empty figures do occur.
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) figures += kAlphabet[random() % kAlphabet.size()];
    return figures;
}

// Sends std::cerr into a string for as long as the object lives, so that thousands of bad figures
// do not flood the test log.
class QuietDiagnostics {
public:
    QuietDiagnostics() : saved_(std::cerr.rdbuf(sink_.rdbuf())) {}
    // The old buffer goes back before sink_ is destroyed; otherwise std::cerr would keep a pointer
    // to a dead one.
    ~QuietDiagnostics() { std::cerr.rdbuf(saved_); }

private:
    // Must stay declared before saved_: members are built in this order, and the initializer of
    // saved_ already uses this stream's buffer.
    std::ostringstream sink_;
    std::streambuf* saved_;
};

TEST(FiguresFuzz, TrickyFiguresEndWell) {
    QuietDiagnostics quiet;
    for (const char* figures : kTrickyFigures) {
        for (int form = FormText; form <= FormPdf; ++form) {
            const std::string text = proof_helpers::korvitText(figures, form);
            // The other forms have no verdict to check here; it is enough that the proof returns.
            if (form == FormText) {
                EXPECT_TRUE(endsWell(figures, text)) << figures << "\n" << text;
            }
        }
    }
}

TEST(FiguresFuzz, RandomAndMutatedFiguresEndWell) {
    QuietDiagnostics quiet;
    const std::vector<std::string> seeds = {
        "#7 3 3 4s 4s 3 (14)",
        "#7 <3 5 7 9 11> 5 5 5 5 (14) 5",
        "#7 14 A[14] A A",
        "#7 A[(14) 3 (14)] A A 3",
        "#7 ~e 7 7 7",
        "#7 ~c !9q (14)",
        "#7 ~t ~x (3)",
        "#11 \"Part\" 3 5s 11 -22 A[2 4] A",
        "#5 A[10s 10s] B[A A] B",
    };
    // A fixed seed gives the same figures on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        // Every third trial is pure noise, 1000 in all; the other 2000 damage a good seed, which
        // gets further into the proof.
        const std::string figures =
            trial % 3 == 0 ? randomFigures(random) : mutate(seeds[random() % seeds.size()], random);
        const std::string text = proof_helpers::korvitText(figures);
        if (figures.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        // An assertion, so the run stops at the first bad ending and prints the figures that
        // caused it.
        ASSERT_TRUE(endsWell(figures, text)) << "figures: " << figures << "\noutput: " << text;
    }
}

}  // namespace
