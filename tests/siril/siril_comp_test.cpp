/*
 * Checks that a SirilComp proves the script in its figures and writes the result as text, XML,
 * XHTML or a page. make fills a record, a test alters some fields, and output catches what the
 * record writes, with RecordingStream turning layout requests into visible tags. The script is run
 * for each output call, so a test can change the figures and write the same record again.
 */
#include "siril/siril_comp.h"

#include <gtest/gtest.h>

#include <sstream>

#include "output/stream.h"

namespace {

// Shows the layout requests among the text, as a page stream would act on them.
class RecordingStream : public Stream {
public:
    explicit RecordingStream(std::ostream& out) : Stream(out) {}
    using Stream::operator<<;
    // The tags go to the same destination as the text, so their place in the result shows when
    // each request was made.
    void setFont(int font) override { destination() << "[font " << font << "]"; }
    void newLine() override { destination() << "[newline]"; }
    void moveDown(int points) override { destination() << "[down " << points << "]"; }
};

const char* const kPlainCourse = "6 bells\nprove 5 (&-1-1-1, +2)\n";

std::string output(SirilComp& comp, int form) {
    std::ostringstream text;
    RecordingStream out(text);
    comp.output(out, form);
    return text.str();
}

// Length 5040 and stage 7 disagree with the 60 rows on 6 bells of kPlainCourse, so a proof that
// overwrote the record's own values would show.
SirilComp make(const std::string& figures) {
    SirilComp comp;
    comp.figures = figures;
    comp.length = 5040;
    comp.method = "Plain";
    comp.id = 7;
    comp.serial = 3;
    comp.principle = 'G';
    comp.stage = 7;
    return comp;
}

TEST(SirilComp, EmptyFiguresWriteNothing) {
    SirilComp comp = make("");
    // Even the length, method and id that make sets stay unwritten when there is no script.
    for (int form = 0; form < 4; ++form) EXPECT_EQ(output(comp, form), "") << form;
}

TEST(SirilComp, TextForm) {
    SirilComp comp = make(kPlainCourse);
    comp.comments = "A plain course.";
    EXPECT_EQ(output(comp, FormText), "60 rows ending in 123456\nTouch is true\nA plain course.\n");
    // The record keeps its own length, principle and stage.
    EXPECT_EQ(comp.length, 5040);
    // Checked after the output, since the proof has run by then.
    EXPECT_EQ(comp.principle, 'G');
    EXPECT_EQ(comp.stage, 7);
    EXPECT_EQ(comp.prover(), 2);
    comp.figures = "6 bells\nx = &-1-1-1\n";
    // A script that defines symbols but proves nothing adds no rows and no verdict, which leaves
    // just the comments.
    EXPECT_EQ(output(comp, FormText), "A plain course.\n");
}

TEST(SirilComp, ErrorsReplaceTheProofOutput) {
    const std::pair<const char*, const char*> cases[] = {
        {"prove \"a\"\n", "Error: Must set number of bells before proving\n"},
        {"x = +x\n", "Error: Must set number of bells before using place notation\n"},
        {"6 bells\nprove +x\nx = a b\n", "Error: Parse error before a\n"},
        {"6 bells\nprove +x\nx y = z\n", "Error: Unknown command\n"},
    };
    // The last two scripts finish a proof before they fail, yet its result is dropped and the
    // error stands alone, without the comments. The command, by contrast, keeps output written
    // before an error.
    for (const auto& [figures, text] : cases) {
        SirilComp comp = make(figures);
        comp.comments = "never shown";
        EXPECT_EQ(output(comp, FormText), text) << figures;
    }
}

TEST(SirilComp, XmlForm) {
    SirilComp comp = make(kPlainCourse);
    comp.surname = "Smith & Sons";
    comp.identifier = "A1";
    comp.comments = "two\nlines";
    // The record's method comes out as the class, with method and stage left empty. The identifier
    // and the comments each get their own notes element, and line breaks in them are kept.
    EXPECT_EQ(
        output(comp, FormXml),
        "<composition length=\"5040 \" method=\"\" class=\"Plain\" stage=\"\" series=\"none\">\n"
        "<composer name=\" Smith &amp; Sons\"/>\n<notes>\nA1\n</notes>\n"
        "<notes>\ntwo\nlines\n</notes>\n<calling>\n60 rows ending in 123456\nTouch is true\n"
        "</calling>\n</composition>\n");
    // An error still closes the element, and the proof text is escaped.
    SirilComp bad = make("6 bells\nprove \"<&>\"\nx = (\n");
    EXPECT_EQ(
        output(bad, FormXml),
        "<composition length=\"5040 \" method=\"\" class=\"Plain\" stage=\"\" series=\"none\">\n"
        "<calling>\nError: Syntax Error (Unmatched brackets?)\n</calling>\n</composition>\n");
    // Here the proof succeeds, so its own text reaches the calling element and shows the escaping.
    SirilComp escaped = make("6 bells\nprove \"<&>\"\n");
    EXPECT_NE(output(escaped, FormXml).find("<calling>\n&lt;&amp;&gt;\n0 rows"), std::string::npos);
}

TEST(SirilComp, XhtmlForm) {
    SirilComp comp = make(kPlainCourse);
    // The minus sign is dropped on output: -30 is written as 30.
    comp.length = -30;
    comp.source = "Ringing World\np. 12";
    comp.comments = "two\nlines";
    // Line breaks in the source and comments become br elements, while those of the proof stay as
    // they are inside pre. The id is shown in brackets and the serial becomes the anchor.
    EXPECT_EQ(
        output(comp, FormXhtml),
        "<p>[7]</p>\n<h3><a id=\"3\" name=\"3\"></a>30  </h3>\n"
        "<p><i>Ringing World<br />p. 12</i></p>\n<pre>60 rows ending in 123456\nTouch is true\n"
        "</pre>\n<p>two<br />lines</p>\n<hr />\n");
    comp.forenames = "Jane";
    // With the script now failing, the heading and source are still written but the comments are
    // left out.
    comp.figures = "prove x\n";
    EXPECT_EQ(output(comp, FormXhtml),
              "<p>[7]</p>\n<h3><a id=\"3\" name=\"3\"></a>30  by Jane </h3>\n"
              "<p><i>Ringing World<br />p. 12</i></p>\n<pre>Error: Must set number of bells before "
              "proving\n</pre>\n<hr />\n");
}

TEST(SirilComp, PageForm) {
    SirilComp comp = make(kPlainCourse);
    comp.surname = "Smith";
    comp.identifier = "A1";
    comp.comments = "Note";
    // Font 0 sets the heading, 1 the identifier and 2 the proof with its comments. The heading
    // gives the record's 5040, not the 60 rows proved.
    EXPECT_EQ(output(comp, FormPdf),
              "[font 0]5040  Smith\n[newline][font 1] (A1)\n[newline][font 2][down 10]"
              "60 rows ending in 123456\nTouch is true\n[newline]Note\n");
}

TEST(SirilComp, ReadsAndCopiesAsAComposition) {
    SirilComp comp = make(kPlainCourse);
    // The copy has to bring the script with it, because its output comes from proving that script
    // again.
    SirilComp copy(comp);
    EXPECT_EQ(copy.figures, kPlainCourse);
    EXPECT_EQ(output(copy, FormText), "60 rows ending in 123456\nTouch is true\n");
}

}  // namespace
