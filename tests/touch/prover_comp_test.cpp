// The built-in prover compositions: the four output forms, the record written back, errors.
#include "touch/prover_comp.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "output/stream.h"
#include "proof_helpers.h"
#include "touch/music_list.h"

namespace {

using proof_helpers::outputOf;

// A stream that records the layout requests among the text.
class RecordingStream : public Stream {
public:
    explicit RecordingStream(std::ostream& out) : Stream(out), out_(&out) {}
    using Stream::operator<<;
    // Passes the request on to the base as well, whereas newLine and moveDown put their marker in
    // place of what the base would do.
    void setFont(int font) override {
        Stream::setFont(font);
        *out_ << "{font " << font << "}";
    }
    void newLine() override { *out_ << "{newLine}"; }
    void moveDown(int points) override { *out_ << "{moveDown " << points << "}"; }

private:
    // The same stream the base writes to, so markers and text keep their order. It is not owned
    // and must outlive this object.
    std::ostream* out_;
};

KorvitComp touch(const std::string& figures) {
    KorvitComp comp;
    comp.figures = figures;
    return comp;
}

// A true 84 (the plain course) and an Erin 48 that never comes round.
const char* const kPlainCourse = "#7 (14)";
const char* const kNeverRound = "#7 ~e 3 (7)";

TEST(SGComp, TextFormHeadingComposerAndIdentifier) {
    KorvitComp comp = touch(kPlainCourse);
    comp.surname = "Smith";
    // The two blanks before Smith are the one after "by" and the one after the forenames, which is
    // written even when they are empty.
    EXPECT_EQ(outputOf(comp),
              "84 Stedman Triples by  Smith\n 2314567\n -------\n 2314    \n -------\n\n");
    comp.forenames = "A B";
    comp.identifier = "P12";
    comp.comments = "Rung twice.";
    EXPECT_EQ(outputOf(comp),
              "84 Stedman Triples by A B Smith\n(P12)\n 2314567\n -------\n 2314    \n -------\n\n"
              "Rung twice.\n");
}

TEST(SGComp, ProvingWritesLengthPrincipleAndStageBack) {
    struct Case {
        const char* figures;
        int length;
        char principle;
        int stage;
    };
    // The lengths follow from the figures: (14), (22) and (18) ring six changes each, giving 84,
    // 132 and 108, while (10) under ~t rings two each, giving 20. Figures that name no stage or
    // principle, like (22), prove here as Stedman on 11 bells. A negative length marks a touch
    // that does not come round.
    const Case cases[] = {
        {kPlainCourse, 84, 'S', 7},  {"(22)", 132, 'S', 11},     {kNeverRound, -48, 'E', 7},
        {"#9 ~c (18)", 108, 'C', 9}, {"#5 ~t (10)", 20, 'T', 5},
    };
    for (const Case& c : cases) {
        KorvitComp comp = touch(c.figures);
        const std::string text = outputOf(comp);
        EXPECT_EQ(comp.length, c.length) << c.figures;
        EXPECT_EQ(comp.principle, c.principle) << c.figures;
        EXPECT_EQ(comp.stage, c.stage) << c.figures;
        // The text heading shows the length without its sign.
        EXPECT_EQ(text.substr(0, text.find(' ')), std::to_string(std::abs(c.length)));
    }
}

TEST(SGComp, TouchThatNeverComesRound) {
    KorvitComp comp = touch(kNeverRound);
    const std::string text = outputOf(comp);
    EXPECT_EQ(text.substr(0, 16), "48 Erin Triples ");
    // The verdict is 27 characters with its two line feeds, so this also checks that it starts on
    // a new line and that nothing follows it.
    EXPECT_EQ(text.substr(text.size() - 27), "\nTouch does not come round\n");
}

TEST(SGComp, ErrorsLeaveTheRecordAsItWas) {
    // The values set below differ from what these figures would give, such as stage 8 against #7,
    // so a field written before the error would show.
    KorvitComp comp = touch("#7 5q");
    comp.length = 5040;
    comp.principle = 'G';
    comp.stage = 8;
    EXPECT_EQ(outputOf(comp), "Error: Bad place: q");
    EXPECT_EQ(comp.length, 5040);
    EXPECT_EQ(comp.principle, 'G');
    EXPECT_EQ(comp.stage, 8);
    // The error is the whole output in XML too: no opening tag comes before it, so the proof has
    // to fail before the form is begun.
    EXPECT_EQ(outputOf(comp, FormXml), "Error: Bad place: q");
}

TEST(SGComp, EmptyFiguresWriteNothing) {
    KorvitComp comp;
    comp.length = 12;
    // Steps through the forms by number, which relies on FormText being the lowest and FormPdf the
    // highest.
    for (int form = FormText; form <= FormPdf; ++form) EXPECT_EQ(outputOf(comp, form), "");
    EXPECT_EQ(comp.length, 12);
}

TEST(SGComp, XmlForm) {
    KorvitComp comp = touch(kPlainCourse);
    comp.surname = "Smith & Jones";
    comp.method = "Principle";
    comp.identifier = "P<1>";
    comp.comments = "Two\nlines";
    // The identifier and the comments each get their own notes element, with markup characters
    // escaped and line feeds kept. The class attribute is the composition's method field, while
    // the method attribute names the principle proved.
    EXPECT_EQ(
        outputOf(comp, FormXml),
        "<composition length=\"84 \" method=\"stedman\" class=\"Principle\" stage=\"triples\" "
        "series=\"none\">\n"
        "<composer name=\" Smith &amp; Jones\"/>\n"
        "<notes>\nP&lt;1&gt;\n</notes>\n"
        "<notes>\nTwo\nlines\n</notes>\n"
        "<calling>\n"
        "\n 2314567\n -------\n 2314    \n -------\n\n"
        "</calling>\n</composition>\n");
    comp.figures = kNeverRound;
    comp.surname.clear();
    comp.identifier.clear();
    comp.comments.clear();
    const std::string xml = outputOf(comp, FormXml);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // output begins with this text. Unlike the text form, XML keeps the minus sign of the length.
    EXPECT_EQ(xml.rfind("<composition length=\"-48 \" method=\"erin\" class=\"Principle\" "
                        "stage=\"triples\"",
                        0),
              0u);
    EXPECT_NE(xml.find("\nTouch does not come round\n</calling>\n</composition>\n"),
              std::string::npos);
}

TEST(SGComp, XhtmlForm) {
    KorvitComp comp = touch("#7 \"Rung <once> & \xe9\" (14)");
    comp.id = 7;
    comp.serial = 3;
    comp.source = "Ringing World\np. 12";
    comp.comments = "A & B\nC";
    // Line feeds in the source and comments turn into break tags, but stay as they are in the
    // preformatted figures. The byte e9 is written as its number, 233. With no surname the heading
    // stops after the stage and has no "by".
    EXPECT_EQ(outputOf(comp, FormXhtml),
              "<p>[7]</p>\n"
              "<h3><a id=\"3\" name=\"3\"></a>84 Stedman Triples </h3>\n"
              "<p><i>Ringing World<br />p. 12</i></p>\n"
              "<pre>Rung &lt;once&gt; &amp; &#233;\n\n 2314567\n -------\n 2314    \n -------\n\n"
              "</pre>\n"
              "<p>A &amp; B<br />C</p>\n"
              "<hr />\n");
    comp.surname = "Smith";
    comp.identifier = "B1";
    comp.comments.clear();
    comp.source.clear();
    const std::string page = outputOf(comp, FormXhtml);
    EXPECT_NE(page.find("84 Stedman Triples by  Smith</h3>\n<p>(B1)</p>\n<pre>"),
              std::string::npos);
    // These 14 characters are the end of the figures and the rule, so empty comments leave no
    // paragraph between them.
    EXPECT_EQ(page.substr(page.size() - 14), "</pre>\n<hr />\n");
}

TEST(SGComp, PdfFormUsesTheStreamLayout) {
    KorvitComp comp = touch(kNeverRound);
    comp.surname = "Smith";
    comp.identifier = "Q";
    comp.comments = "Note";
    std::ostringstream text;
    RecordingStream out(text);
    comp.output(out, FormPdf);
    const std::string pdf = text.str();
    // Font 0 is asked for before the heading, 1 before the identifier, 2 before the figures and 3
    // before the closing lines. The heading here gives only the signed length and the composer,
    // without principle or stage.
    EXPECT_EQ(pdf,
              "{font 0}-48  Smith\n{newLine}{font 1} (Q)\n{newLine}{font 2}{moveDown 10}"
              "\n 1234567\n -------\n 3254167  3\n -------\n\n"
              "{font 3}{newLine}Touch does not come round\n{newLine}Note\n");
}

TEST(SGComp, FalseTouchResultLines) {
    KorvitComp comp = touch("#7 ~e 7 7 7");
    const std::string text = outputOf(comp);
    EXPECT_EQ(
        text.substr(text.find("\n12 repeated")),
        "\n12 repeated rows\nRows 15 and 55 are both  4762513\nRounds occurs after 126 changes \n");
}

TEST(SGComp, MusicLineForTrueTouches) {
    std::istringstream file(
        "#7\n\"Rounds\" 1 1234567\n\"Back\" 0 7654321\n\"Little bells\" 2 xxxx123\n");
    // The list is shared by the whole process, so it is set to null again below to keep reports
    // out of later tests. The checks in between are EXPECTs, which do not leave the test early and
    // skip that step.
    setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(file)));
    KorvitComp comp = touch(kPlainCourse);
    comp.comments = "Quarter";
    const std::string text = outputOf(comp);
    // The report ends its line; the comments come on the next.
    const std::string end = "\n -------\n\nRounds; 0 Back; \nQuarter\n";
    // Little bells does not appear because fewer than two rows of the course end in 123, while
    // Back has threshold 0 and is reported even with no match.
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_NE(outputOf(comp, FormXml).find("\n\nRounds; 0 Back; </calling>"), std::string::npos);
    // No music for false touches or for touches that do not come round.
    comp.figures = kNeverRound;
    EXPECT_EQ(outputOf(comp).find("Rounds;"), std::string::npos);
    setLoadedMusicList(nullptr);
    comp.figures = kPlainCourse;
    EXPECT_EQ(outputOf(comp).find("Rounds;"), std::string::npos);
}

// Throws once, at the first request for a new block, as a failing stream might.
class FailingStream : public Stream {
public:
    using Stream::Stream;
    using Stream::operator<<;
    void newLine() override {
        // Later requests pass quietly, so the code that handles the failure can use the stream
        // without setting off a second exception.
        if (failed_) return;
        failed_ = true;
        throw std::logic_error("stream failure");
    }

private:
    bool failed_ = false;
};

TEST(SGComp, OtherFailuresShowAsCaughtException) {
    // This touch asks for a new line just before its verdict, after the figures are written. The
    // failure therefore comes late, and the figures already sent stay in the output ahead of the
    // message.
    KorvitComp comp = touch(kNeverRound);
    std::ostringstream text;
    FailingStream out(text);
    comp.output(out, FormText);
    EXPECT_EQ(text.str().substr(text.str().size() - 26), " -------\n\nCaught Exception");
}

TEST(SGComp, ProofsLeaveNothingBehind) {
    // Each of these changes prover state that a later proof must not see.
    const char* const before[] = {"#7 ~e 3",     "#7 ~x 3", "#7 <3 5> 3 5", "#7 !4s 3",
                                  "#7 -1 3",     "#17 3",   "#7 A[3] A",    "#7 s3 s5",
                                  "#7 ~c !9q 3", "#7 ~t 3", "#7 -4p 3",     "#7 3q"};
    // "3 5 A[2] A A" names no stage or principle, so either one left over from an earlier proof,
    // such as "#17 3" or "#7 ~t 3", would alter its text.
    const char* const after[] = {"#7 3 3 4s 4s 3 (14)", "#7 <7 14> 14 14 14", "3 5 A[2] A A",
                                 "#10 (20)"};
    for (const char* figures : after) {
        KorvitComp fresh = touch(figures);
        const std::string alone = outputOf(fresh);
        for (const char* first : before) {
            KorvitComp earlier = touch(first);
            outputOf(earlier);
            // A new composition is used each time, so a difference could come only from state kept
            // outside it. Four figures after twelve others make 48 pairs.
            KorvitComp later = touch(figures);
            EXPECT_EQ(outputOf(later), alone) << first << " then " << figures;
        }
    }
}

TEST(SGComp, MeldunCompositionsProveInEveryForm) {
    MeldunComp comp;
    EXPECT_EQ(comp.prover(), 1);
    comp.figures = "#7 (5)";
    comp.surname = "Smith";
    comp.method = "Plain";
    const char* const figures = "\n234567\n-------\n234     \n-------\n\n";
    // The (5) rings 70 changes, 14 each. These figures have no blank at the start of their lines,
    // unlike the Korvit ones.
    EXPECT_EQ(outputOf(comp), std::string("70 Grandsire Triples by  Smith") + figures);
    EXPECT_EQ(comp.length, 70);
    EXPECT_EQ(comp.principle, 'G');
    EXPECT_EQ(comp.stage, 7);
    EXPECT_EQ(outputOf(comp, FormXml),
              std::string("<composition length=\"70 \" method=\"grandsire\" class=\"Plain\" "
                          "stage=\"triples\" series=\"none\">\n<composer name=\" Smith\"/>\n"
                          "<calling>\n") +
                  figures + "</calling>\n</composition>\n");
    EXPECT_NE(
        outputOf(comp, FormXhtml).find("70 Grandsire Triples by  Smith</h3>\n<pre>\n234567\n"),
        std::string::npos);
    std::ostringstream pdf;
    RecordingStream out(pdf);
    comp.output(out, FormPdf);
    // Without an identifier font 1 is never asked for, and a true touch without comments writes
    // nothing after font 3.
    EXPECT_EQ(pdf.str(), std::string("{font 0}70  Smith\n{newLine}{font 2}{moveDown 10}") +
                             figures + "{font 3}");

    // Another method: its name's first letter is the principle, and the stage is the
    // title's last word.
    comp.figures = "#6 ~o \"Plain Bob\" 'p:x16x16x16x16x16x12' 'b:.14' 4 (5)";
    const std::string text = outputOf(comp);
    EXPECT_EQ(text.substr(0, 23), "60 Plain Bob Minor by  ");
    EXPECT_EQ(comp.principle, 'P');
    EXPECT_EQ(comp.stage, 6);
    // Only the first letter of the title is lowered, giving "plain Bob". The length is -60, five
    // leads of the 12 changes in the p: notation that do not come round; the text heading above
    // showed it as 60.
    EXPECT_EQ(outputOf(comp, FormXml)
                  .rfind("<composition length=\"-60 \" method=\"plain Bob\" class=\"Plain\" "
                         "stage=\"minor\" series=\"none\">\n",
                         0),
              0u);
    // With no title given, the principle is the letter after ~, as a capital.
    comp.figures = "#6 ~o (4)";
    outputOf(comp);
    EXPECT_EQ(comp.principle, 'O');

    // Music counts in true touches of the stage.
    std::istringstream file("#7\n\"Rounds\" 1 1234567\n\"Queens\" 0 1357246\n");
    setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(file)));
    comp.figures = "#7 (5)";
    // The lambda clears the list before proving, so this is the text with no report, which the
    // later outputs must extend exactly.
    const std::string withoutMusic = [&] {
        setLoadedMusicList(nullptr);
        return outputOf(comp);
    }();
    std::istringstream again("#7\n\"Rounds\" 1 1234567\n\"Queens\" 0 1357246\n");
    setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(again)));
    // The report is a line of its own: the comments come on the next.
    EXPECT_EQ(outputOf(comp), withoutMusic + "Rounds; 0 Queens; \n");
    comp.comments = "A note.";
    EXPECT_EQ(outputOf(comp), withoutMusic + "Rounds; 0 Queens; \nA note.\n");
    // A report with nothing in it adds no line.
    std::istringstream none("#7\n\"Queens\" 1 1357246\n");
    setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(none)));
    // Queens has threshold 1 and no match, so the report is empty and the note follows the figures
    // directly.
    EXPECT_EQ(outputOf(comp), withoutMusic + "A note.\n");
    setLoadedMusicList(nullptr);
}

}  // namespace
