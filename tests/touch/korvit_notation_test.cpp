// The Korvit notation through whole proofs: what is rung and what is printed.
#include "touch/korvit_notation.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "proof_helpers.h"
#include "touch/prover_context.h"
#include "touch/row_store.h"

namespace {

using proof_helpers::korvitFigures;
using proof_helpers::korvitText;

TEST(KorvitNotation, PlainCoursesOfEachPrinciple) {
    struct Case {
        const char* figures;
        const char* heading;
    };
    const Case cases[] = {
        {"#7 (14)", "84 Stedman Triples \n"},       {"(22)", "132 Stedman Cinques \n"},
        {"#9 (18)", "108 Stedman Caters \n"},       {"#5 (10)", "60 Stedman Doubles \n"},
        {"#7 ~e (7)", "42 Erin Triples \n"},        {"#7 ~c (14)", "84 Carter Triples \n"},
        {"#7 ~t (14)", "28 Titanic Triples \n"},    {"#7 !8q (14)", "84 Stedman Triples \n"},
        {"#7 ~c !9q (14)", "84 Carter Triples \n"},
    };
    for (const Case& c : cases) {
        const std::string text = korvitText(c.figures);
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.heading) << c.figures;
        EXPECT_EQ(text.find("Touch does not come round"), std::string::npos) << c.figures;
        EXPECT_EQ(text.find("repeated"), std::string::npos) << c.figures;
    }
}

TEST(KorvitNotation, FiguresWithoutCallsRingOnlyTheStartAndTheFinish) {
    EXPECT_EQ(korvitText("{just a comment}"),
              "8 Stedman Cinques \n"
              " 2314567890E\n"
              " -----------\n"
              "\n"
              "Touch does not come round\n");
}

TEST(KorvitNotation, CourseEndsAreBlankedAndCallsNumbered) {
    EXPECT_EQ(korvitFigures("#7 3 3 4s 4s 3 (14)"),
              " 2314567\n"
              " -------\n"
              " 1354267  3\n"
              " 5364127  3.4s\n"
              " 5324167  4s\n"
              " 2314567  3\n"
              " -------\n"
              "\n");
    EXPECT_EQ(korvitFigures("#7 (14)"), " 2314567\n -------\n 2314    \n -------\n\n");
}

TEST(KorvitNotation, CallLettersFollowTheUsersStyle) {
    EXPECT_NE(korvitText("#7 s3 5 s7").find(" s3.5.s7\n"), std::string::npos);
    EXPECT_NE(korvitText("#7 3s 5 7s").find(" 3s.5.7s\n"), std::string::npos);
    EXPECT_NE(korvitText("#7 3h 5x 7z").find(" 3h.5x.7z\n"), std::string::npos);
    EXPECT_NE(korvitText("#7 3 5 (10) 3").find(" 3.5 (10)\n"), std::string::npos);
}

TEST(KorvitNotation, CallingPositionsAlignAndMergeSingleBobs) {
    // Five courses with a bob at 5: three merge into one line marked 3, a fourth starts
    // a new line, the fifth makes it 2.
    EXPECT_EQ(korvitFigures("#7 <3 5 7 9 11> 5 5 5 5 (14) 5"),
              " 2314567  3  5  7  9 11 \n"
              " ----------------------\n"
              " 2314        3\n"
              " 621453      2\n"
              " ----------------------\n"
              "\n");
    EXPECT_EQ(korvitFigures("#7 <3 5 7 9> 5 5 5 5 3 s5 7 9"),
              " 2314567  3  5  7  9 \n"
              " -------------------\n"
              " 2314        3\n"
              " 3614527     -\n"
              " 3457126  -  s  -  -\n"
              " -------------------\n"
              "\n");
    // Without a positions block nothing merges.
    EXPECT_EQ(korvitFigures("#7 5 (14) 5 (14) 5"),
              " 2314567\n"
              " -------\n"
              " 3614527  5\n"
              " 6214537  5\n"
              " 2314567  5\n"
              " -------\n"
              "\n");
}

TEST(KorvitNotation, NamedBlocksPrintOnceAndCount) {
    EXPECT_EQ(korvitFigures("#7 14 A[14] A A"),
              " 2314567\n"
              " -------\n"
              " 2317546  14\n"
              " 2317546   3A\n"
              " -------\n"
              "\n"
              "A = 14\n");
    // Counts carry into the gap before the letter; once they outgrow it the line grows,
    // and the row beside them stays as it is.
    EXPECT_NE(korvitFigures("#7 14 A[14] A A A A A A A A A A").find("\n 2314567  11A\n"),
              std::string::npos);
    struct Count {
        const char* positions;
        int blocks;
        const char* line;
    };
    const Count counts[] = {
        {"<3>", 99, "\n 231754699A\n"},
        {"<3>", 100, "\n 2316574100A\n"},
        {"<(14)>", 9, "\n 23175469A\n"},
        {"<(14)>", 10, "\n 231657410A\n"},
    };
    for (const Count& c : counts) {
        std::string figures = std::string("#7 ") + c.positions + " 14";
        for (int i = 0; i < c.blocks; ++i) figures += i == 0 ? " A[14]" : " A";
        EXPECT_NE(korvitFigures(figures).find(c.line), std::string::npos) << figures;
    }
    // A block that is every part of the touch prints once, unnamed.
    EXPECT_EQ(korvitFigures("#7 A[14] A A"),
              " 2314567\n -------\n 2317546  14\n -------\n3-part\n\n");
    EXPECT_EQ(korvitFigures("#7 A[4 14] A"),
              " 2314567\n -------\n 1367542  4.14\n -------\nRepeat\n\n"
              "Touch does not come round\n");
    // A block of several courses is framed with bars and its letter.
    EXPECT_EQ(korvitFigures("#7 A[(14) 3 (14)] A A 3"),
              " 2314567\n"
              " -------\n"
              " 2314       |A\n"
              " 1354267  3 |\n"
              " -------\n"
              " 2314567   2A\n"
              " 1354267  3\n"
              " -------\n"
              "\n");
}

TEST(KorvitNotation, TextsArePrintedWhereTheyStand) {
    EXPECT_EQ(korvitText("#7 \"Part one\" 14 A[\"A block\" 14] A A \"end\""),
              "252 Stedman Triples Part one\n"
              "end\n"
              "\n"
              " 2314567\n"
              " -------\n"
              " 2317546  14\n"
              "A block\n"
              " 2316574    A\n"
              "A block\n"
              " 2314567    A\n"
              "A block\n"
              " 2317546    A\n"
              " -------\n"
              "\n"
              "A = 14\n");
}

TEST(KorvitNotation, UnderlinesSeparateCoursesOncePerGap) {
    EXPECT_EQ(korvitFigures("#7 3 (14) _ 3 (14) _ _ 3"),
              " 2314567\n -------\n 1354267  3\n -------\n 5324167  3\n -------\n"
              " 2314567  3\n -------\n\n");
    // Inside a named block the underline is one of its lines.
    EXPECT_EQ(korvitFigures("#7 A[3 (14) _ 3 (14)] 3"),
              " 2314567\n -------\n 1354267  3 |\n -------    |A\n 5324167  3 |\n -------\n"
              " 2314567  3\n -------\n\n");
}

TEST(KorvitNotation, StartMessages) {
    struct Case {
        const char* figures;
        const char* message;  // the last figures line; empty when there is none
    };
    const Case cases[] = {
        {"#7 !4q (14)", ""},
        {"#7 !4s (14)", "Start from rounds as the fourth row of a slow six"},
        {"#7 !1q (14)", "Start from rounds as the first row of a quick six"},
        {"#7 !8q (14)", "Start from rounds as the second row of a slow six"},
        {"#7 !6q (14)", "Start from rounds as the last row of a quick six"},
        {"#7 ~e (7)", ""},
        {"#7 ~e !3q (7)", "Start from rounds as the third row of a quick six"},
        {"~c", "Start from rounds as the last row of an eight"},
        {"#7 ~c !1q (14)", "Start from rounds as the first row of an eight"},
        {"#7 ~c !9q (14)", "Start from rounds as the first row of a four"},
        {"#7 ~c !12q (14)", "Start from rounds as the last row of a four"},
        {"#7 ~c !1s (14)", "Start from rounds as the first row of a four"},
        {"#7 ~c !5s (14)", "Start from rounds as the first row of an eight"},
        {"#7 ~t (14)", "Start from rounds as the last row of a quick six"},
        {"#7 ~t !1q (14)", "Start from rounds as the fifth row of a slow six"},
    };
    for (const Case& c : cases) {
        const std::string figures = korvitFigures(c.figures);
        const std::size_t end = figures.rfind("\n\n");
        ASSERT_NE(end, std::string::npos) << c.figures;
        std::string last = figures.substr(end + 2);
        last = last.substr(0, last.find('\n'));
        if (last.rfind("Start", 0) != 0) last.clear();
        EXPECT_EQ(last, c.message) << c.figures;
    }
}

TEST(KorvitNotation, ListsEverySixEnd) {
    EXPECT_EQ(korvitFigures("#7 ~x 2 4s"),
              "  2314567\n"
              "  3426175\n"
              "- 3461275\n"
              "  4137652\n"
              "s 4176325\n"
              "  1642753\n"
              "  1625437\n"
              "  6513274\n"
              "  6537142\n"
              "  5764321\n"
              "  5742613\n"
              "  7251436\n"
              "  7213564\n"
              "  2376145\n"
              "  2364751\n"
              "Touch does not come round\n");
    // Titanic and Carter walk their own units.
    EXPECT_EQ(korvitFigures("#7 ~t ~x (3)"),
              "  1234567\n  1246375\n  2617453\n  2675134\nTouch does not come round\n");
    EXPECT_EQ(korvitFigures("#7 ~c ~x (2)"),
              "  1234567\n  4126375\n  6712453\nTouch does not come round\n");
}

TEST(KorvitNotation, FalseCourseIsWrittenOutWithItsFalseRows) {
    const std::string text = korvitText("#7 ~e 7 7 7");
    EXPECT_EQ(text,
              "126 Erin Triples \n"
              " 1234567\n"
              " -------\n"
              "  1234567\n"
              "  2416375\n"
              "  4627153\n"
              "  6745231*\n"
              "  7563412\n"
              "  5371624\n"
              "  3152746\n"
              "- 1237546\n"
              " 1237546  7\n"
              "  1237546\n"
              "  2714365\n"
              "  7426153\n"
              "  4675231*\n"
              "  6543712\n"
              "  5361427\n"
              "  3152674\n"
              "- 1236574\n"
              " 1236574  7\n"
              " 1234567  7\n"
              " -------\n"
              "\n"
              "12 repeated rows\n"
              "Rows 15 and 55 are both  4762513\n"
              "Rounds occurs after 126 changes \n");
}

TEST(KorvitNotation, TheCoursesWrittenOutAreThoseThatRingTheFalseRow) {
    // A Titanic six is two changes: the second course, which rings row 21 again, is
    // written out too, and the third, which rings no row of the pair, is not.
    EXPECT_EQ(korvitText("#5 ~t 1 (10) (10) (10)"),
              "62 Titanic Doubles \n"
              " 12345\n"
              " -----\n"
              "  12345\n"
              "- 23145*\n  23451*\n  35214*\n  35142*\n  54321*\n"
              "  54213*\n  41532*\n  41325*\n  12453*\n  12534*\n"
              " 12534  1\n"
              "  12534\n"
              "  23145*\n  23451*\n  35214*\n  35142*\n  54321*\n"
              "  54213*\n  41532*\n  41325*\n  12453*\n  12534*\n"
              " 12534 \n"
              " 12534 \n"
              " -----\n"
              "\n"
              "Start from rounds as the last row of a quick six\n"
              "41 repeated rows\n"
              "Rows 1 and 21 are both  21354\n"
              "Rounds occurs after 62 changes \n");
}

TEST(KorvitNotation, CoursesCloseAsTheCallsSay) {
    // A call that does not increase starts a new course; 0 flips the first course's sixes.
    EXPECT_NE(korvitText("#7 2 5 3").find(" 2.5\n"), std::string::npos);
    EXPECT_EQ(korvitFigures("#7 2 5 0 3"),
              " 2314567\n -------\n 4351762  2.5\n 5371462  3\n -------\n\n"
              "Touch does not come round\n");
    // A default length of one makes each call the length of its own course.
    EXPECT_EQ(korvitFigures("#7 -1 4 3 5"),
              " 2314567\n"
              "  -------\n"
              " 4756312  4 (4)\n"
              " 7126435  3 (3)\n"
              " 3425167  5 (5)\n"
              "  -------\n"
              "\n"
              "Touch does not come round\n");
    // A shorter explicit length than the calls opens a new course of that length.
    EXPECT_NE(korvitText("#7 2 5 (3)").find(" 2.5\n"), std::string::npos);
    // A new default length between calls ends the course it interrupts.
    EXPECT_EQ(korvitText("#7 2 -10 5").substr(0, 4), korvitText("#7 2 (14) 5 (10)").substr(0, 4));
}

TEST(KorvitNotation, DefaultLengthFollowsBellsAndErin) {
    // 14 sixes on seven bells, halved for Erin whichever comes first.
    EXPECT_EQ(korvitText("#7 ~e 7 7 7").substr(0, 3), korvitText("~e #7 7 7 7").substr(0, 3));
    EXPECT_EQ(korvitText("#7 14 14 14").substr(0, 4), "252 ");
}

TEST(KorvitNotation, TheTopBlockEndsAtAClosingOrOpeningBracket) {
    EXPECT_EQ(korvitText("#7 2 5 ] 7 9"), korvitText("#7 2 5"));
    EXPECT_EQ(korvitText("#7 2 5 [ 7 9"), korvitText("#7 2 5"));
    EXPECT_EQ(korvitText("#7 2 5 > 7 9"), korvitText("#7 2 5"));
    // Unclosed blocks end with the figures.
    EXPECT_EQ(korvitText("#7 A[2 5"), korvitText("#7 2 5"));
    EXPECT_EQ(korvitFigures("#7 <2 5"),
              " 2314567  2  5 \n -------------\n\nTouch does not come round\n");
}

TEST(KorvitNotation, OutOfPlaceTokensAreReportedAndSkipped) {
    KorvitComp comp;
    comp.figures = "#7 <3 5> < Q 14 14 14 14";
    std::ostringstream text;
    Stream out(text);
    // The second positions block and the token after an undefined letter are dropped, and
    // the outcome says so; nothing goes to standard error any more.
    ::testing::internal::CaptureStderr();
    const ProofOutcome outcome = comp.output(out, FormText);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(problemDiagnostics(outcome), "Unexpected Token Unexpected Token 14b\n");
    EXPECT_EQ(text.str().substr(0, 4), "252 ");
}

TEST(KorvitNotation, FiguresErrors) {
    struct Case {
        const char* figures;
        const char* text;
    };
    const Case cases[] = {
        {"#7 4q", "Error: Bad place: q"},
        // The first call rung that names no change is the one named.
        {"#7 2y 4q", "Error: Bad place: y"},
        {"#7 2q 4y", "Error: Bad place: q"},
        {"#7 2q (3) 1y", "Error: Bad place: q"},
        {"#36 3", "Error: Too many bells"},
        {"#200 3", "Error: Too many bells"},
        {"#1 3", "Error: Too few bells"},
        {"#0", "Error: Too few bells"},
        {"(130)", "Error: Course length too long: 130"},
        {"-200 3", "Error: Default course length too long: 200"},
        // The length as written, beyond what its byte holds.
        {"(501)", "Error: Course length too long: 501"},
        {"(000501)", "Error: Course length too long: 501"},
        {"-400 3", "Error: Default course length too long: 400"},
        {"A[2 A]", "Error: Block A contains itself"},
        {"A[2 B[3 A]]", "Error: Block A contains itself"},
        {"#7 !13q", "Error: Unsupported start: !13q"},
        {"#7 !7s", "Error: Unsupported start: !7s"},
        {"#7 !0s", "Error: Unsupported start: !0s"},
        {"#7 ~e !0s", "Error: Unsupported start: !0s"},
        {"#7 !200q", "Error: Unsupported start: !200q"},
        {"#7 !130s", "Error: Unsupported start: !130s"},
        {"#7 ~c !3p", "Error: Unsupported start: !3p"},
        {"#7 ~t !5q", "Error: Unsupported start: !5q"},
        {"#7 ~t !2s", "Error: Unsupported start: !2s"},
        {"#5 A[(10) (10)] B[A A A A A A A A A A] C[B B B B B B B B B B] "
         "D[C C C C C C C C C C] E[D D D D D D D D D D] F[E E E E E E E E E E] F",
         "Error: Touch too long: more than 5000000 changes"},
    };
    for (const Case& c : cases) EXPECT_EQ(korvitText(c.figures), c.text) << c.figures;
}

TEST(KorvitNotation, EmptyBlocksNestedDeeplyRingNothingQuickly) {
    // Ten levels of ten references to nothing: the ringing must not walk them all.
    std::string figures = "#7 A[] ";
    for (char name = 'B'; name <= 'K'; ++name) {
        figures += name;
        figures += '[';
        for (int i = 0; i < 10; ++i) figures += static_cast<char>(name - 1);
        figures += "] ";
    }
    figures += "K 14 14 14";
    EXPECT_EQ(korvitText(figures).substr(0, 4), "252 ");
}

TEST(KorvitNotation, EachProofHasItsOwnBellSymbols) {
    // After a proof on more than 16 bells the tenth bell of ten still prints as 0.
    EXPECT_NE(korvitText("#17 (34)").find("\n 231456789ABCDEFGH\n"), std::string::npos);
    EXPECT_NE(korvitText("#10 (20)").find("\n 2314567890\n"), std::string::npos);
}

TEST(KorvitNotation, SyntaxHelp) {
    EXPECT_EQ(korvitSyntaxHelp().substr(0, 15), "KORVIT syntax\r\n");
    EXPECT_NE(korvitSyntaxHelp().find("!\tstart (default !4q for stedman)\r\n"), std::string::npos);
}

}  // namespace
