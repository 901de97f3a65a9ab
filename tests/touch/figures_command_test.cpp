// velmora figures, and the --music option of figures and prove.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

// One course of 14 sixes on seven bells: 14 * 6 = 84 changes.
const char* const kPlainCourseText =
    "84 Stedman Triples \n 2314567\n -------\n 2314    \n -------\n\n";

TEST(FiguresCommand, ProvesFiguresFromAFileOrStandardInput) {
    TempDir dir;
    writeFile(dir.file("touch.txt"), "#7 (14)\n");
    const auto fromFile = runVelmora({"figures", "--notation", "korvit", dir.file("touch.txt")});
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, kPlainCourseText);
    EXPECT_EQ(fromFile.err, "");
    // The input has no line feed at its end, unlike the file above, and the proof must be the
    // same.
    const auto fromDash = runVelmora({"figures", "--notation", "korvit", "-"}, "#7 (14)");
    EXPECT_EQ(fromDash.out, kPlainCourseText);
    const auto fromNothing = runVelmora({"figures", "--notation=korvit"}, "#7 (14)");
    EXPECT_EQ(fromNothing.out, kPlainCourseText);
    // An error is the proof's text, not a failure of the command.
    const auto error = runVelmora({"figures", "--notation", "korvit"}, "#7 3q");
    EXPECT_EQ(error.status, 0);
    // The comparison is exact: this error has no line feed at its end, while the siril error
    // further down has one.
    EXPECT_EQ(error.out, "Error: Bad place: q");
    // Out-of-place tokens are reported on standard error.
    const auto unexpected = runVelmora({"figures", "--notation", "korvit"}, "#7 Q 3 (14)");
    // Block Q is not defined, so the 3 after it is dropped as well and just the plain course (14)
    // is left. The message writes that 3 as 3b.
    EXPECT_EQ(unexpected.out, kPlainCourseText);
    EXPECT_EQ(unexpected.err, "Unexpected Token 3b\n");
}

TEST(FiguresCommand, MeldunNotation) {
    // Five leads of 14 changes give the 70 in the heading.
    const auto grandsire = runVelmora({"figures", "--notation", "meldun"}, "#7 !p (5)");
    EXPECT_EQ(grandsire.status, 0);
    EXPECT_EQ(grandsire.out,
              "70 Grandsire Triples \n325476\n-------\n325     \n-------\n\n"
              "Start at backstroke\n");
    EXPECT_EQ(grandsire.err, "");
    // Here the method is spelled out: five times x16 and one x12 are 12 changes a lead, and five
    // leads give 60.
    const auto method = runVelmora({"figures", "--notation", "meldun"},
                                   "#6 ~o \"Plain Bob\" 'p:x16x16x16x16x16x12' (5)");
    EXPECT_EQ(method.out, "60 Plain Bob Minor \n23456\n------\n23456  \n------\n\n");
}

TEST(FiguresCommand, SirilNotationRunsTheScript) {
    const auto result =
        runVelmora({"figures", "--notation", "siril"}, "6 bells;\nprove 5 (&-1-1-1, +2)\n");
    EXPECT_EQ(result.status, 0);
    // The half before the comma is six changes; mirrored about the last it gives 11, and the +2
    // makes 12, so five times that is 60.
    EXPECT_EQ(result.out, "60 rows ending in 123456\nTouch is true\n");
    const auto error = runVelmora({"figures", "--notation", "siril"}, "6 bells;\nprove 5 p\n");
    EXPECT_EQ(error.status, 0);
    EXPECT_EQ(error.out, "Error: Unknown symbol: p\n");
}

TEST(FiguresCommand, TextNotationShowsTheFiguresAsTheyStand) {
    const auto result = runVelmora({"figures", "--notation", "text"}, "a <b>\n c");
    EXPECT_EQ(result.status, 0);
    // The angle brackets are not escaped and no line feed is added at the end.
    EXPECT_EQ(result.out, "a <b>\n c");
}

TEST(FiguresCommand, UsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"figures"}, "no notation given (--notation korvit, meldun, siril or text)\n"},
        {{"figures", "--notation", "stedman"},
         "unknown notation 'stedman' (expected korvit, meldun, siril or text)\n"},
        // Other needs a program, which figures alone do not name.
        {{"figures", "--notation", "other"}, "unknown notation 'other'"},
        {{"figures", "--notation", "korvit", "a", "b"}, "expected at most one figures file"},
    };
    for (const Case& c : cases) {
        const auto result = runVelmora(c.arguments);
        // Bad usage gives 1; a file that cannot be read gives 2, as the next test checks.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // A search and not a comparison, because the usage text shares standard error with the
        // message.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Usage: velmora figures"), std::string::npos);
    }
}

TEST(FiguresCommand, UnreadableFiles) {
    TempDir dir;
    const auto figures = runVelmora({"figures", "--notation", "korvit", dir.file("none.txt")});
    EXPECT_EQ(figures.status, 2);
    EXPECT_EQ(figures.out, "");
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The reason after the last colon is left open.
    EXPECT_EQ(figures.err.rfind("velmora: cannot read '" + dir.file("none.txt") + "': ", 0), 0u);
    // The figures are good here, so the empty output shows that a bad music file stops the command
    // before the proof is printed.
    const auto music =
        runVelmora({"figures", "--notation", "korvit", "--music", dir.file("none.txt")}, "#7 (14)");
    EXPECT_EQ(music.status, 2);
    EXPECT_EQ(music.out, "");
}

TEST(FiguresCommand, MusicOfTrueTouches) {
    TempDir dir;
    writeFile(dir.file("music.txt"), "#7\n\"Rounds\" 1 1234567\n\"Reverse\" 0 7654321\n");
    const auto result = runVelmora(
        {"figures", "--notation", "korvit", "--music", dir.file("music.txt")}, "#7 (14)");
    EXPECT_EQ(result.status, 0);
    // The music line follows the proof: Rounds stands without a number, while Reverse, which does
    // not occur, is listed with 0.
    EXPECT_EQ(result.out, std::string(kPlainCourseText) + "Rounds; 0 Reverse; \n");

    // Two touches in one file: the first is the plain course again, and the second does not come
    // round.
    writeFile(dir.file("touches.cmp"), "p0|a1|f#7 (14)||p0|a2|f#7 4 14||");
    const auto prove =
        runVelmora({"prove", dir.file("touches.cmp"), "--music", dir.file("music.txt")});
    // A touch that fails its proof is a result, not a failure of the command.
    EXPECT_EQ(prove.status, 0);
    // The music line stands after the first touch and is absent after the second, which is not
    // true.
    EXPECT_EQ(prove.out, std::string(kPlainCourseText) +
                             "Rounds; 0 Reverse; \n92 Stedman Triples \n 2314567\n -------\n"
                             " 1367542  4.14\n -------\n\nTouch does not come round\n");
}

}  // namespace
