#include "output/pdf_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "output/font_widths.h"

namespace {

struct Written {
    std::string content;
    PDFStream::PageSize size;
    double firstLineWidth = 0;
};

// What a writer leaves in a body's content buffer, with the ET the collection writer adds.
Written body(const std::function<void(PDFStream&)>& writer) {
    std::ostringstream buffer;
    PDFStream s(buffer);
    writer(s);
    s.textObject(false);
    return {buffer.str(), s.pageSize(), s.firstLineWidth()};
}

TEST(PDFStream, WorkedPageContent) {
    const Written page = body([](PDFStream& s) {
        s.setFont(0);
        s << 5040 << ' ' << "A Ringer" << '\n';
        s.newLine();
        s.setFont(2);
        s.moveDown(10);
        s << "123\n"
          << "132\n";
    });
    EXPECT_EQ(
        page.content,
        "/F1 12 Tf\n(5040 A Ringer) Tj\n0 -6 Td\n/F3 12 Tf\n0 -10 TD\n(123) Tj\n(132)'\nET\n");
    // Two lines of 10 under a first line of 12 and a gap of 6: the last baseline lies at the
    // bottom edge, nothing overprints.
    EXPECT_EQ(page.size.height, 38);
    double first = 0;
    for (char c : std::string("5040 A Ringer"))
        first += fonts::kWinAnsiWidths[0][static_cast<unsigned char>(c)] * 0.012;
    EXPECT_EQ(page.size.width, static_cast<int>(first));  // wider than "123" in Courier
}

TEST(PDFStream, Escapes) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"parentheses and backslash", "a(b)c\\d\n", "(a\\(b\\)c\\\\d) Tj\n"},
        {"Latin-1 byte as octal, numbers after it decimal", "\xe9", "(\\3517) Tj\n"},
        {"double hyphen makes every hyphen an em dash", "a--b-c\n", "(a\\227\\227b\\227c) Tj\n"},
        {"single hyphen stays", "a-b\n", "(a-b) Tj\n"},
        {"control character opens the line inside the string", "\x01x\n", "(\x01x) Tj\n"},
    };
    for (const Case& c : cases) {
        const Written page = body([&c](PDFStream& s) {
            s << c.text;
            if (c.text == "\xe9") s << 7 << '\n';
        });
        EXPECT_EQ(page.content, c.shown + "ET\n") << c.name;
    }
}

TEST(PDFStream, MeasuresByWinAnsiWidthsAtTwelvePoints) {
    // A body that never selects a font is shown in the heading's Helvetica-Bold 12 and
    // measured so.
    const auto& bold = fonts::kWinAnsiWidths[Stream::HelveticaBold];
    const Written plain = body([](PDFStream& s) { s << "W\xe9\n"; });
    EXPECT_EQ(plain.size.width, static_cast<int>((bold['W'] + bold[0xE9]) * 12 / 1000.0));
    EXPECT_DOUBLE_EQ(plain.firstLineWidth, (bold['W'] + bold[0xE9]) * 12 / 1000.0);

    // The em dash that replaces a hyphen measures as the dash it shows.
    const Written dashed = body([](PDFStream& s) {
        s.setFont(Stream::Helvetica);
        s << "----\n";
    });
    EXPECT_EQ(dashed.size.width, static_cast<int>(4 * 1000 * 12 / 1000.0));
    EXPECT_EQ(fonts::kWinAnsiWidths[Stream::Helvetica][0x97], 1000);
}

TEST(PDFStream, WidthsThatAddUpToWholePointsAreNotTruncatedAPointShort) {
    // Added character by character in points, 35 Courier widths of 7.2 come to
    // 251.99999999999983, and a label at the end of a figure line was cut at the page edge.
    struct Case {
        const char* name;
        int font;  // -1: the body never selects one
        std::string line;
        std::string heading;
        int width;
    };
    const Case cases[] = {
        {"35 Courier characters", Stream::Courier, std::string(34, ' ') + "A", "", 252},
        {"first line beside the heading", -1, "WWW", "10. ", 54},  // 33.984 + 20.016
    };
    for (const Case& c : cases) {
        std::ostringstream buffer;
        PDFStream s(buffer);
        if (c.font >= 0) s.setFont(c.font);
        s << c.line << '\n';
        EXPECT_EQ(s.pageSize(c.heading).width, c.width) << c.name;
    }
}

TEST(PDFStream, GapsAreHalfTheLeadingAndDoNotRepeat) {
    const Written page = body([](PDFStream& s) {
        s << "a\n";
        s << '\n' << '\n';  // one gap however many empty lines
        s << "b\n";
        s.moveDown(10);
        s << std::string();  // an empty string is a gap too
        s.newLine();
        s << "c\n";
    });
    EXPECT_EQ(page.content, "(a) Tj\n0 -6 Td\n12 TL\n(b)'\n0 -10 TD\n0 -5 Td\n(c) Tj\nET\n");
    EXPECT_EQ(page.size.height, 12 + 6 + 12 + 5 + 10);
}

TEST(PDFStream, LinesWithoutASpacingStillMoveDown) {
    // Text and Other compositions never ask for a spacing: ' needs a leading to move by.
    const Written page = body([](PDFStream& s) { s << "one\ntwo\nthree\n"; });
    EXPECT_EQ(page.content, "(one) Tj\n12 TL\n(two)'\n(three)'\nET\n");
    EXPECT_EQ(page.size.height, 36);
}

TEST(PDFStream, TextWithoutFinalLineFeedIsShownBeforeET) {
    const Written page = body([](PDFStream& s) { s << "Error: Too many bells"; });
    EXPECT_EQ(page.content, "(Error: Too many bells) Tj\nET\n");
    EXPECT_EQ(page.size.height, 12);
}

TEST(PDFStream, LayoutRequestsInsideALineStayOutOfTheString) {
    const Written page = body([](PDFStream& s) {
        s << "ab";
        s.setFont(Stream::Courier);  // continues the line on its baseline
        s << "cd";
        s.newLine();  // ends the line first
        s << "e";
        s.moveDown(10);
        s << "f\n";
    });
    EXPECT_EQ(page.content,
              "(ab) Tj\n/F3 12 Tf\n(cd) Tj\n0 -6 Td\n12 TL\n(e)'\n0 -10 TD\n(f) Tj\nET\n");
    const double ab = (fonts::kWinAnsiWidths[0]['a'] + fonts::kWinAnsiWidths[0]['b']) * 0.012;
    EXPECT_DOUBLE_EQ(page.firstLineWidth, ab + 2 * 7.2);
}

TEST(PDFStream, PageHeightCoversEveryBaseline) {
    // Every line at 12: twelve points each.
    EXPECT_EQ(body([](PDFStream& s) { s << "1\n2\n3\n4\n"; }).size.height, 48);
    // The heading alone still needs its line.
    EXPECT_EQ(body([](PDFStream&) {}).size.height, 12);
    // A spacing asked for before the first line pushes it below the heading's baseline.
    const Written pushed = body([](PDFStream& s) {
        s.moveDown(10);
        s << "x\n";
    });
    EXPECT_EQ(pushed.size.height, 22);
    EXPECT_DOUBLE_EQ(pushed.firstLineWidth, 0.0);
}

TEST(PDFStream, AGapBeforeTheFirstLineLeavesTheHeadingItsOwnLine) {
    // Figures that begin with an empty line: shown in place after the gap, the first line
    // would stand 6 points under the heading and print over it.
    struct Case {
        const char* name;
        std::function<void(PDFStream&)> writer;
        std::string content;
        int height;  // down to the last baseline
    };
    const Case cases[] = {
        {"empty first line", [](PDFStream& s) { s << "\nWWWW\nb\n"; },
         "0 -6 Td\n12 TL\n(WWWW)'\n(b)'\nET\n", 12 + 6 + 12 + 12},
        {"gap asked for first",
         [](PDFStream& s) {
             s.newLine();
             s << "x\n";
         },
         "0 -6 Td\n12 TL\n(x)'\nET\n", 30},
        {"a spacing already left the heading's baseline",
         [](PDFStream& s) {
             s.moveDown(10);
             s.newLine();
             s << "x\n";
         },
         "0 -10 TD\n0 -5 Td\n(x) Tj\nET\n", 27},
    };
    for (const Case& c : cases) {
        const Written page = body(c.writer);
        EXPECT_EQ(page.content, c.content) << c.name;
        EXPECT_EQ(page.size.height, c.height) << c.name;
        EXPECT_DOUBLE_EQ(page.firstLineWidth, 0.0) << c.name;
    }
}

TEST(PDFStream, HeadingStream) {
    std::ostringstream buffer;
    PDFStream s(buffer);
    s.textObject(true);
    s.setFont(0);
    s.moveTo(32, 0);
    s << 17 << ". \n";
    EXPECT_EQ(buffer.str(), "BT\n/F1 12 Tf\n0 20 Td\n(17. ) Tj\n");
}

}  // namespace
