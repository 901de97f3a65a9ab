#include "output/eps_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "output/font_widths.h"
#include "support/export_fixtures.h"
#include "support/test_support.h"

namespace {

const std::string kProlog =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%Pages: 0\n%%Creator: velmora \n"
    "%%DocumentSuppliedResources: procset velmora\n"
    "%%DocumentNeededResources: font Courier font Helvetica font Helvetica-bold\n"
    "%%EndComments\n\n%%BeginProlog\n%%BeginResource: procset velmora\n"
    "/BD {bind def} bind def\n/SM { show moveto } BD\n/MS { exch 0 exch moveto show } BD\n"
    "/FF { findfont } BD\n/SS { scalefont setfont } BD\n%%EndResource\n%%EndProlog\n\n"
    "/Helvetica FF 9 SS\n";

std::string eps(const std::string& text, int number = 1) {
    std::ostringstream out;
    {
        EpsStream s(out, number);
        s << text;
    }
    return out.str();
}

// The picture between the prolog and the trailer.
std::string body(const std::string& file) {
    EXPECT_TRUE(file.starts_with(kProlog));
    const auto trailer = file.find("%%Trailer\n");
    return file.substr(kProlog.size(), trailer - kProlog.size());
}

double width(int font, double size, const std::string& text) {
    double total = 0;
    for (char c : text)
        total += fonts::kStandardEncodingWidths[font][static_cast<unsigned char>(c)];
    return total * size / 1000;
}

TEST(EpsStream, HeadingAndBoundingBox) {
    const std::string file = eps("5040 Stedman Triples by A Ringer\n");
    EXPECT_EQ(body(file),
              "5 () MS\n30 (1. ) MS\n/Helvetica-Bold FF 10 SS\n (5040) show\n"
              "20 (A Ringer) MS\n");
    // The box holds the heading: the number in Helvetica 9 and the title beside it, the
    // composer below, both in Helvetica-Bold 10.
    const double heading =
        std::max(width(1, 9, "1. ") + width(0, 10, "5040"), width(0, 10, "A Ringer"));
    EXPECT_TRUE(file.ends_with("%%Trailer\n%%BoundingBox: 0 0 " +
                               std::to_string(static_cast<int>(std::ceil(heading + 5))) +
                               " 40\n%%EOF\n"))
        << file;
}

TEST(EpsStream, BoundingBoxOfAWholeWidthIsNotRoundedUpAPoint) {
    // "cwai" in Helvetica 9 is 18 points; added character by character in points it came
    // to 18.000000000000004 and the box to 24.
    const auto box = export_testing::declaredBox(eps("h\ncwai\n"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->first, 23);
}

TEST(EpsStream, HeadingSplitsIntoTitleAndComposer) {
    struct Case {
        const char* heading;
        const char* title;
        const char* composer;
    };
    const Case cases[] = {
        {"5040 Stedman Triples by A Ringer", "5040", "A Ringer"},
        {"5040 Stedman Triples", "5040", "Stedman Triples"},            // no "by ": after the blank
        {"5040", "5040", ""},                                           // no blank at all
        {"5040 Derby Surprise Major by A Ringer", "5040", "A Ringer"},  // "by" inside a word
        {"720 (x) by A\\B", "720", "A\\\\B"},
    };
    for (const Case& c : cases) {
        const std::string picture = body(eps(std::string(c.heading) + "\n"));
        EXPECT_NE(picture.find(std::string(" (") + c.title + ") show\n"), std::string::npos)
            << c.heading;
        EXPECT_NE(picture.find(std::string("20 (") + c.composer + ") MS\n"), std::string::npos)
            << c.heading << "\n"
            << picture;
    }
}

TEST(EpsStream, BarColumnsWithTheirLabels) {
    // Laid out from the bottom: the empty last line at 5, then 15, 25 and 35 with the bar.
    const std::string three =
        body(eps("h\n"
                 "top\n"
                 "x           |B\n"
                 "y           |\n"
                 "z           |\n"));
    const std::string column(12, ' ');
    EXPECT_EQ(three,
              "5 () MS\n15 (z           ) MS\n25 (y           ) MS\n35 (x           ) MS\n"
              "45 (top) MS\n"
              "16 (" +
                  column + "|) MS \n22 (" + column + "|) MS \n28 (" + column + "|) MS \n34 (" +
                  column + "|) MS \n25 (" + column +
                  " B) MS \n"
                  "70 (1. ) MS\n/Helvetica-Bold FF 10 SS\n (h) show\n60 () MS\n");

    // Markers still open at the heading are not drawn.
    EXPECT_EQ(body(eps("h\nab|C\n")).find("|"), std::string::npos);

    // A bar on one line only: one bar at its bottom and the label a point lower; a label
    // with parentheses stays a valid string.
    const std::string one =
        body(eps("h\n"
                 "top\n"
                 "ab|(C)\n"));
    EXPECT_NE(one.find("15 (ab) MS\n25 (top) MS\n16 (  |) MS \n15 (   \\(C\\)) MS \n"),
              std::string::npos)
        << one;
}

TEST(EpsStream, RuleLinesAreUnderlinesAndSwitchTheLinesAboveToCourier) {
    struct Case {
        const char* name;
        const char* line;
        const char* drawn;  // the line, the one above it and the heading
    };
    const Case cases[] = {
        {"rule", " -----", "/Courier FF 10 SS\n25 ( _____) MS\n26 (above) MS\n51 (1. ) MS\n"},
        {"rule with the bar and label of a block", " ---  |A",
         "/Courier FF 10 SS\n25 ( ___  ) MS\n26 (above) MS\n26 (      |) MS \n25 (       A) MS "
         "\n51 (1. ) MS\n"},
        // Drawn as a rule, a comment would overprint the line above it.
        {"text with a double hyphen", "a -- b", "25 (a -- b) MS\n35 (above) MS\n60 (1. ) MS\n"},
        {"text ending in hyphens", "x--", "25 (x--) MS\n35 (above) MS\n60 (1. ) MS\n"},
    };
    for (const Case& c : cases) {
        const std::string picture = body(eps(std::string("h\nabove\n") + c.line + "\nbelow\n"));
        EXPECT_EQ(picture.substr(0, picture.find("/Helvetica-Bold")),
                  std::string("5 () MS\n15 (below) MS\n") + c.drawn)
            << c.name;
    }
}

TEST(EpsStream, CodesWithoutAGlyphAreLeftOut) {
    // Measured as nothing, so shown as nothing: the interpreter's .notdef may have a width.
    const std::string picture =
        body(eps("1\x01 \x9f\n"
                 "a\tb\r\x80\x7f(c)\n"));
    EXPECT_NE(picture.find("15 (ab\\(c\\)) MS\n"), std::string::npos) << picture;
    EXPECT_NE(picture.find(" (1) show\n30 () MS\n"), std::string::npos) << picture;
}

TEST(EpsStream, LatinOneLettersAreShownAsThemselves) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    // StandardEncoding would show "\xe9" as a slashed O and "\xf6" and "\xfc" not at all.
    const std::string figures =
        "5040 Stedman Triples by J\xf6rg M\xfcller\n"
        " 2314567\n"
        " 1234567 |\xc9\n"
        "Caf\xe9 cr\xe8me, \xe0 la fa\xe7on de Z\xfcrich \xa9 \xbd\n";
    const std::string file = eps(figures);
    // The setup stands between the prolog and the first font, which it re-encodes.
    const auto prolog =
        kProlog.substr(0, kProlog.size() - std::string("/Helvetica FF 9 SS\n").size());
    ASSERT_TRUE(file.starts_with(prolog + "%%BeginSetup\n")) << file;
    EXPECT_NE(file.find("%%EndSetup\n\n/Helvetica FF 9 SS\n"), std::string::npos) << file;

    testing_support::TempDir dir;
    const std::string path = dir.file("latin1.eps");
    testing_support::writeFile(path, file);
    // Ghostscript's text extraction gives UTF-8.
    const std::string text = export_testing::epsText(path);
    for (const char* expected :
         {"J\xc3\xb6rg M\xc3\xbcller",
          "Caf\xc3\xa9 cr\xc3\xa8me, \xc3\xa0 la fa\xc3\xa7on de Z\xc3\xbcrich \xc2\xa9 \xc2\xbd",
          "\xc3\x89"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Measured by the glyphs shown, so the box still holds them.
    const auto declared = export_testing::declaredBox(file);
    const auto ink = export_testing::inkBox(path);
    ASSERT_TRUE(declared && ink);
    EXPECT_LE(ink->x1, declared->first);
    EXPECT_LE(ink->y1, declared->second);
}

TEST(EpsStream, BoundingBoxFitsWhatGhostscriptDraws) {
    SKIP_WITHOUT_CHECKING_TOOLS();
    const std::string figures =
        "5040 Stedman Triples by A Ringer (\xe9)\n"
        "  2314567  1 2 3\n  --------------\n"
        "  3124567  s   -  |A\n  1243567  -  s   |A\n  2134567  s  -   |A\n"
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii|WWWWWWWWWWWWWWWW\n"
        "Touch does not come round\nA comment with (brackets) and a \\ backslash\n";
    testing_support::TempDir dir;
    for (int number : {1, 12, 1000}) {
        const std::string path = dir.file("p.eps");
        testing_support::writeFile(path, eps(figures, number));
        const auto declared = export_testing::declaredBox(testing_support::readFile(path));
        const auto ink = export_testing::inkBox(path);
        ASSERT_TRUE(declared && ink);
        EXPECT_GE(ink->x0, 0);
        EXPECT_GE(ink->y0, 0);
        EXPECT_LE(ink->x1, declared->first) << number;
        EXPECT_LE(ink->y1, declared->second) << number;
    }
}

}  // namespace
