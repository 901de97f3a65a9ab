// The Meldun notation through whole proofs: what is rung and what is printed.
#include "touch/meldun_notation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "collection/collection_doc.h"
#include "proof_helpers.h"
#include "support/scripted_host.h"
#include "touch/change_table.h"
#include "touch/lead_definitions.h"
#include "touch/prover_context.h"

namespace {

using proof_helpers::meldunFigures;
using proof_helpers::meldunText;

// The heading line, up to and including its line end.
std::string heading(const std::string& text) {
    return text.substr(0, text.find('\n') + 1);
}

// The last line of the figures before the result, or empty when it is not a start message.
std::string startMessage(const std::string& figures) {
    const std::size_t end = figures.rfind("\n\n");
    std::string last = figures.substr(end + 2);
    last = last.substr(0, last.find('\n'));
    return last.rfind("Start", 0) == 0 ? last : std::string();
}

const char* const kPlainBobRoyal =
    "#10 ~o \"Plain Bob\" 'p:x10x10x10x10x10x10x10x10x10x12' 'b:.14' <7 8 9> ";

TEST(MeldunNotation, PlainCoursesOfGrandsireAndOtherMethods) {
    struct Case {
        const char* figures;
        const char* heading;
    };
    const Case cases[] = {
        {"#5 (3)", "30 Grandsire Doubles \n"},
        {"#7 (5)", "70 Grandsire Triples \n"},
        {"#9 (7)", "126 Grandsire Caters \n"},
        {"#11 (9)", "198 Grandsire Cinques \n"},
        {"#6 ~o \"Plain Bob\" 'p:x16x16x16x16x16x12' (5)", "60 Plain Bob Minor \n"},
        {"#8 ~o \"Plain Bob\" 'p:x.18.x.18.x.18.x.18.x.18.x.18.x.18.x.12' (7)",
         "112 Plain Bob Major \n"},
        {"#6 ~o 'p:x36x14x12x36x14x56x14x36x12x14x36x12' (5)", "120 Other Minor \n"},
        // Grandsire's changes written as place notation ring the same.
        {"#7 ~o \"Grandsire\" 'p:3.1.7.1.7.1.7.1.7.1.7.1.7.1' (5)", "70 Grandsire Triples \n"},
    };
    for (const Case& c : cases) {
        const std::string text = meldunText(c.figures);
        EXPECT_EQ(heading(text), c.heading) << c.figures;
        EXPECT_EQ(text.find("round"), std::string::npos) << c.figures;
        EXPECT_EQ(text.find("repeated"), std::string::npos) << c.figures;
    }
}

TEST(MeldunNotation, FiguresWithoutCallsShowTheStartRowWithoutItsTreble) {
    EXPECT_EQ(meldunText("{just a comment}"),
              "0 Grandsire Caters \n"
              "23456789\n"
              "---------\n"
              "\n"
              "Touch does not come round\n");
}

TEST(MeldunNotation, CourseEndsAreBlankedAndLeadsNumbered) {
    EXPECT_EQ(meldunFigures("#7 (5)"), "234567\n-------\n234     \n-------\n\n");
    // Four leads make a course on seven bells; a call past them lengthens it.
    EXPECT_EQ(meldunText("#7 2"),
              "56 Grandsire Triples \n234567\n-------\n634572   2\n-------\n\n"
              "Touch does not come round\n");
    EXPECT_EQ(heading(meldunText("#7 5 5")), "140 Grandsire Triples \n");
    // Calls follow the user's letter style; a single lead number does not increase, so it
    // starts a new course.
    EXPECT_EQ(meldunFigures("#7 3 (3) 3 (3)"),
              "234567\n-------\n462375   3\n274653   3\n-------\n\nTouch does not come round\n");
    EXPECT_NE(meldunText("#7 1s 3 4s").find("   1s.3.4s\n"), std::string::npos);
    EXPECT_NE(meldunText("#7 s1 3 s4").find("   s1.3.s4\n"), std::string::npos);
    // The treble shows with ~t.
    EXPECT_EQ(meldunFigures("#7 ~t (5)"), "1234567\n-------\n1234     \n-------\n\n");
}

TEST(MeldunNotation, TitlesAndTexts) {
    EXPECT_EQ(meldunText("#7 \"Part one\" (5) \"end\""),
              "70 Grandsire Triples Part one\nend\n\n234567\n-------\n234     \n-------\n\n");
    // Another method takes its name from the first text, which is not printed again.
    EXPECT_EQ(meldunText("#6 ~o \"Plain Bob\" \"note\" 'p:x16x16x16x16x16x12' (5)"),
              "60 Plain Bob Minor note\n\n23456\n------\n23456  \n------\n\n");
    EXPECT_EQ(heading(meldunText("#6 ~o (5)")), "48 Other Minor \n");
    EXPECT_EQ(heading(meldunText("~o \"Plain Bob\"")), "0 Plain Bob Caters \n");
}

TEST(MeldunNotation, BackstrokeStarts) {
    struct Case {
        const char* figures;
        const char* startRow;
        const char* message;
    };
    const Case cases[] = {
        {"#7 (5)", "234567", ""},
        {"#7 !p (5)", "325476", "Start at backstroke"},
        {"#7 !6p (5)", "325476", "Start at backstroke"},
        {"#7 !6q (5)", "325476", "Start at backstroke"},
        {"#7 !s (5)", "235476", "Start at backstroke with a single"},
        {"#7 !6s (5)", "235476", "Start at backstroke with a single"},
        {"#7 !12p (5)", "235476", "Start at backstroke with a single"},
        // Starts without changes of their own, and those past what the notation knows,
        // start from rounds.
        {"#7 !3p (5)", "234567", ""},
        {"#7 !12q (5)", "234567", ""},
        {"#7 !7q (5)", "234567", ""},
        {"#7 !13p (5)", "234567", ""},
        {"#7 !7s (5)", "234567", ""},
        {"#7 !p !0p (5)", "234567", ""},
    };
    for (const Case& c : cases) {
        const std::string figures = meldunFigures(c.figures);
        EXPECT_EQ(figures.substr(0, figures.find('\n')), c.startRow) << c.figures;
        EXPECT_EQ(startMessage(figures), c.message) << c.figures;
    }
    // A backstroke start comes round one change early; with a single it never does.
    EXPECT_EQ(heading(meldunText("#7 !p (5)")), "70 Grandsire Triples \n");
    EXPECT_NE(meldunText("#7 !s (5)").find("Rows 1 and 71 are both  1235476\n"), std::string::npos);
}

TEST(MeldunNotation, CallingPositionsAlignAndMergeSingleBobs) {
    // Five courses with a bob at 3: three fold into one line marked 3, a fourth starts a
    // new line and the fifth makes it 2; then two with a bob at 5.
    EXPECT_EQ(meldunFigures("#7 <2 3 4 5> 3 (4) 3 (4) 3 (4) 3 (4) 3 (4) 5 5"),
              "234567   2  3  4  5 \n"
              "-------------------\n"
              "234         3\n"
              "63254       2\n"
              "735462            2\n"
              "-------------------\n"
              "\n");
    // Without the multi-part mark a bob under a mark of the line above does not fold.
    EXPECT_EQ(meldunFigures("#7 <2 3> 2 3 3"),
              "234567   2  3 \n-------------\n354267   -  -\n456237      -\n-------------\n\n"
              "Touch does not come round\n");
    EXPECT_EQ(meldunFigures("#7 -4a <2 3> 2 3 3"),
              "234567   2  3 \n-------------\n45623    -  2\n-------------\n\n"
              "Touch does not come round\n");
    // The treble shows in the heading's underline too.
    EXPECT_EQ(meldunFigures("#7 ~t <2 3 4 5> 3 (4) 3 (4) 3 (4) 5"),
              "1234567   2  3  4  5 \n"
              "--------------------\n"
              "12           3\n"
              "1532746            -\n"
              "--------------------\n"
              "\n");
}

TEST(MeldunNotation, ColumnsOfUnchangingBellsAreCut) {
    // Home three times on ten bells: 7890 never move, and their columns go.
    EXPECT_EQ(meldunText(std::string(kPlainBobRoyal) + "8 (9) 8 (9) 8 (9)"),
              "540 Plain Bob Royal \n"
              "234567   7  8  9 \n"
              "----------------\n"
              "23456       3\n"
              "----------------\n"
              "\n");
    // A text of the touch does not move the line the cut measures on.
    EXPECT_EQ(meldunFigures(std::string(kPlainBobRoyal) + "\"Three homes\" 8 (9) 8 (9) 8 (9)"),
              "\n234567   7  8  9 \n----------------\n23456       3\n----------------\n\n");
    // Texts and the repeat line keep every character.
    EXPECT_EQ(meldunFigures(std::string(kPlainBobRoyal) + "A[\"Home, and again\" 8 (9) 8 (9)] A"),
              "234567   7  8  9 \n"
              "----------------\n"
              "Home, and again\n"
              "63254       2\n"
              "----------------\n"
              "Repeat\n"
              "\n");
    // A course end that moves the seventh keeps the columns.
    EXPECT_EQ(meldunFigures(std::string(kPlainBobRoyal) + "8 (9) 8 (9) 8 (9) 7 (9)"),
              "234567890   7  8  9 \n"
              "-------------------\n"
              "23456          3\n"
              "2365874     -\n"
              "-------------------\n"
              "\n");
    // Without a positions heading the start row has no end to measure, and nothing is cut.
    EXPECT_EQ(meldunFigures("#10 ~o 'p:x10x10x10x10x10x10x10x10x10x12' 'b:.14' 8 (9)"),
              "234567890\n----------\n43652       8\n----------\n\n"
              "Touch does not come round\n");
}

TEST(MeldunNotation, NamedBlocks) {
    // A named course prints as its course end and letter wherever it is rung, and is
    // listed at the end.
    EXPECT_EQ(meldunFigures("#7 A[3 5] 2 A A A"),
              "234567\n-------\n754236   (A)\n354267   2\n724356   (A)\n634725   (A)\n"
              "574632   (A)\n-------\n\nA = 3.5\nTouch does not come round\n");
    // A block of several courses is framed with bars and its letter, then counted.
    EXPECT_EQ(meldunFigures("#9 <3 4 5> 3 4 5 (5) A[3 (5) 4] A A"),
              "23456789   3  4  5 \n"
              "------------------\n"
              "53476289   -  -  -\n"
              "------------------\n"
              "84639752   -       |A\n"
              "96548327      -    |\n"
              "------------------\n"
              "42793865    2A\n"
              "------------------\n"
              "\n"
              "Touch does not come round\n");
    // Figures made only of named courses still keep the bells those courses move.
    EXPECT_EQ(meldunFigures(std::string(kPlainBobRoyal) + "A[7 8 9] B[7] A B A B"),
              "234567890   7  8  9 \n"
              "-------------------\n"
              "8635274      (A)\n"
              "423806957    (B)\n"
              "9028463      (A)\n"
              "342970586    (B)\n"
              "5749302      (A)\n"
              "234567890    (B)\n"
              "-------------------\n"
              "\n"
              "A = -  -  -\n"
              "B = -\n");
    // Every part the same block: printed once, unnamed.
    EXPECT_EQ(meldunFigures("#7 A[2 (5)] A A"),
              "234567\n-------\n653247   2\n-------\n3-part\n\n"
              "Touch does not come round\n");
}

TEST(MeldunNotation, FalseNamedBlocksAreWrittenOutInsideTheirBars) {
    // A false row in a named course inside a named block: both are written out lead by
    // lead, each framed with its own bars, the inner block's closing underline inside the
    // outer bars; the block's later parts count on one line.
    EXPECT_EQ(meldunFigures("#7 A[2 3] B[A 5] B B 3"),
              "234567\n"
              "-------\n"
              "354267   (A)\n"
              "-------\n"
              " 354267      |  |\n"
              "  325746     |  |\n"
              "- 673425     |A |\n"
              "- 546273     |  |\n"
              "  524367     |  |\n"
              "524367   2.3 |  |\n"
              "-------         |B\n"
              " 524367         |\n"
              "  532746        |\n"
              "  573624        |\n"
              "  567432        |\n"
              "  546273        |\n"
              "- 325746        |\n"
              "325746   5      |\n"
              "-------\n"
              "367425   2B\n"
              "762435   3\n"
              "-------\n"
              "\n"
              "A = 2.3\n"
              "112 repeated rows\n"
              "Rows 97 and 167 are both  1452637\n"
              "Touch does not come round\n");
}

TEST(MeldunNotation, DefaultLengthOfOneMakesEachCallACourse) {
    // Each call is the length of its course; its letter stands before the row, and a
    // course without calls shows its leads after a p.
    EXPECT_EQ(meldunFigures("#7 -1 4 3s (3) 2"),
              "  234567\n"
              "  ------\n"
              "  342567  4\n"
              "s 623475  3\n"
              "p 675342  3\n"
              "  426537  2\n"
              "  ------\n"
              "\n"
              "Touch does not come round\n");
}

TEST(MeldunNotation, FalseCourseIsWrittenOutWithItsFalseRows) {
    EXPECT_EQ(meldunText("#5 2 3 (3) 4 (4) 1s 3 (4)"),
              "50 Grandsire Doubles \n"
              "2345\n"
              "-----\n"
              " 2345\n"
              "  2534*\n"
              "- 3425\n"
              "- 2534*\n"
              "2534   2.3\n"
              "3425   4\n"
              "2435   1s.3\n"
              "-----\n"
              "\n"
              "10 repeated rows\n"
              "Rows 9 and 29 are both  15243\n"
              "Rounds occurs after 50 changes \n");
}

TEST(MeldunNotation, FalseCoursesAreFoundByTheChangesTheyRing) {
    // A lead of Cambridge is 24 changes, not twice the bells: rows 58 and 80 lie in the
    // second and third courses, which are written out.
    EXPECT_EQ(meldunFigures("#6 ~o \"Cambridge\" 'p:x36x14x12x36x14x56x14x36x12x14x36x12' "
                            "'s:.1234' (2) 1s (1) 1s (1)"),
              "23456\n"
              "------\n"
              "42635  \n"
              " 42635\n"
              "s 32564\n"
              "32564   1s\n"
              " 32564\n"
              "s 62453\n"
              "62453   1s\n"
              "------\n"
              "\n"
              "4 repeated rows\n"
              "Rows 58 and 80 are both  435612\n"
              "Touch does not come round\n");
}

TEST(MeldunNotation, FalseCoursesListLeadsOfAnyLength) {
    // Leads of 52 changes on 26 bells: the plain course from the start row comes back to
    // it after 24 leads, and the second course repeats every row of the first.
    const std::string figures = meldunFigures("#26 !s (24) (24)");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = figures.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(figures.substr(at, end - at));
    ASSERT_GT(lines.size(), 28u);
    const std::string start = lines[0];
    ASSERT_EQ(start, "23547698BADCFEHGJILKNMPOQ");
    EXPECT_EQ(lines[2], " " + start);
    EXPECT_EQ(lines[3], "  2436587A9CBEDGFIHKJMLONQP");
    for (std::size_t i = 3; i < 27; ++i) EXPECT_EQ(lines[i].size(), 27u) << lines[i];
    EXPECT_EQ(lines[26], "  " + start);
    EXPECT_EQ(lines[27], "23547                      ");
}

TEST(MeldunNotation, LeadsOfCallLetters) {
    ProverContext context;
    context.rows.setBells(7);
    // Grandsire: 3.1 and 7.1 to the lead end; calls end 3.1, 3.123 and so on.
    EXPECT_EQ(leadChanges(context, 'p'), "31p1p1p1p1p1p1");
    const struct {
        char call;
        const char* end;
    } calls[] = {{'b', "31"}, {'s', "32"}, {'q', "ph"}, {'h', "3h"},
                 {'x', "3x"}, {'z', "3z"}, {'a', "31"}};
    for (const auto& c : calls)
        EXPECT_EQ(leadChanges(context, c.call), std::string("31p1p1p1p1p1") + c.end) << c.call;

    ProverContext six;
    six.rows.setBells(6);
    defineLead(six, "p:x16x16x16x12");
    const std::string plain = leadChanges(six, 'p');
    ASSERT_EQ(plain.size(), 8u);
    std::string_view fourteen = "14";
    const char bobEnd = parseChange(six.rows, fourteen);
    // A leading full stop replaces the end of the plain lead, a trailing one its beginning.
    defineLead(six, "b:.14");
    EXPECT_EQ(leadChanges(six, 'b'), plain.substr(0, 7) + bobEnd);
    defineLead(six, "s:14.14.");
    EXPECT_EQ(leadChanges(six, 's'), std::string(2, bobEnd) + plain.substr(2));
    // As long as the plain lead or longer, a partial definition is taken as it is.
    defineLead(six, "h:.14.14.14.14.14.14.14.14.14");
    EXPECT_EQ(leadChanges(six, 'h'), std::string(9, bobEnd));
    // A later definition replaces the earlier; text without the colon defines nothing.
    defineLead(six, "b:14");
    EXPECT_EQ(leadChanges(six, 'b'), std::string(1, bobEnd));
    defineLead(six, "x14");
    defineLead(six, "x");
    EXPECT_EQ(leadChanges(six, 'x'), plain.substr(0, 6) + "3x");
}

TEST(MeldunNotation, PlaceNotationCrossesAreChangesOfTheirOwn) {
    ProverContext context;
    context.rows.setBells(6);
    std::string_view compact = "x16x-12";
    std::string_view dotted = "x.16.x.-.12";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(parseChange(context.rows, compact), parseChange(context.rows, dotted));
    EXPECT_EQ(parseChange(context.rows, compact), 0);
}

TEST(MeldunNotation, FiguresErrors) {
    struct Case {
        const char* figures;
        const char* text;
    };
    const Case cases[] = {
        // A new stage after a lead is defined leaves that lead's changes unknown.
        {"#6 ~o 'p:x.14' #8 (2)", "Error: Bad place: J"},
        // Leads of different unknown changes (14 is J, 1234 is K): the first lead rung
        // names its change.
        {"#6 ~o 'p:x.14' 's:1234' #8 1s (2)", "Error: Bad place: K"},
        {"#6 ~o 'p:x.14' 's:1234' #8 2s (2)", "Error: Bad place: J"},
        {"#36 3", "Error: Too many bells"},
        {"#1 3", "Error: Too few bells"},
        {"#7 (130)", "Error: Course length too long: 130"},
        {"#7 (501)", "Error: Course length too long: 501"},
        {"#7 A[2 A]", "Error: Block A contains itself"},
    };
    for (const Case& c : cases) EXPECT_EQ(meldunText(c.figures), c.text) << c.figures;
    // Long leads times many leads are refused before they fill the memory.
    std::string figures = "#6 'p:";
    for (int i = 0; i < 20000; ++i) figures += "x.";
    figures += "'";
    for (int i = 0; i < 3; ++i) figures += " (127)";
    EXPECT_EQ(meldunText(figures), "Error: Touch too long: more than 5000000 changes");
}

TEST(MeldunNotation, ExampleCollectionTouchesProveAsStored) {
    const std::filesystem::path examples =
        std::filesystem::path(VELMORA_TEST_DATA).parent_path().parent_path() / "examples";
    std::ifstream file(examples / "collection.cmp", std::ios::binary);
    ASSERT_TRUE(file);
    testing_support::ScriptedHost host;
    CVelmoraDoc doc{host};
    doc.load(file);
    int meldun = 0;
    for (const auto& comp : doc.compositions()) {
        if (comp->prover() != static_cast<int>(ProverKind::Meldun)) continue;
        const int stored = comp->length;
        const std::string text = proof_helpers::outputOf(*comp);
        EXPECT_EQ(comp->length, stored) << text;
        // A true touch ends its figures with no result lines.
        EXPECT_EQ(text.find("round") == std::string::npos, stored > 0) << text;
        ++meldun;
    }
    EXPECT_EQ(meldun, 3);
}

TEST(MeldunNotation, SyntaxHelp) {
    EXPECT_EQ(meldunSyntaxHelp().substr(0, 15), "MELDUN syntax\r\n");
    EXPECT_NE(meldunSyntaxHelp().find("\r\n~\toptions: o=other method, t=all bells\r\n"),
              std::string::npos);
    EXPECT_NE(meldunSyntaxHelp().find("\r\n!\tbackstroke start (p or s)\r\n"), std::string::npos);
    EXPECT_EQ(meldunSyntaxHelp().substr(meldunSyntaxHelp().size() - 10), "{}\tcomment");
}

}  // namespace
