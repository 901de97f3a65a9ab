/*
 * Checks the font width tables and the Stream that measures and writes text with them. The tables
 * are indexed by font number and then character code and hold thousandths of the type size; Stream
 * multiplies them by its current size. Font and size are state of the stream, so each measurement
 * depends on the calls before it.
 */
#include "output/stream.h"

#include <gtest/gtest.h>

#include <sstream>

#include "output/font_widths.h"

namespace {

TEST(FontWidths, CheckEntriesOfEachFont) {
    struct Case {
        unsigned char code;
        // The order must follow the font numbers, since the loop below uses the same index for
        // both.
        short widths[4];  // Helvetica-Bold, Helvetica, Courier, Times-Roman
    };
    const Case cases[] = {
        {' ', {278, 278, 600, 250}},    {'0', {556, 556, 600, 500}}, {'A', {722, 667, 600, 722}},
        {'W', {944, 944, 600, 944}},    {'i', {278, 222, 600, 278}}, {'m', {889, 833, 600, 778}},
        {208, {1000, 1000, 600, 1000}},
    };
    for (const Case& c : cases)
        for (int font = 0; font < 4; ++font)
            EXPECT_EQ(fonts::kStandardEncodingWidths[font][c.code], c.widths[font])
                << "code " << int(c.code) << " font " << font;
}

TEST(FontWidths, OnlyTheStandardEncodingCodesCarryAWidth) {
    int defined = 0;
    for (int code = 0; code < 256; ++code) {
        // Courier gives 600 to each code it has, so a width other than 0 there marks a code as
        // defined; the other fonts must agree.
        const bool inCourier = fonts::kStandardEncodingWidths[Stream::Courier][code] != 0;
        if (inCourier) {
            ++defined;
            EXPECT_EQ(fonts::kStandardEncodingWidths[Stream::Courier][code], 600) << code;
        }
        for (int font = 0; font < 4; ++font)
            EXPECT_EQ(fonts::kStandardEncodingWidths[font][code] != 0, inCourier) << code;
    }
    EXPECT_EQ(defined, 149);
    for (int code :
         {0, 9, 31, 127, 128, 160, 176, 181, 190, 192, 201, 204, 209, 224, 226, 236, 246, 252, 255})
        EXPECT_EQ(fonts::kStandardEncodingWidths[Stream::Courier][code], 0) << code;
}

TEST(FontWidths, WinAnsiTableFollowsGlyphNames) {
    const auto& helvetica = fonts::kWinAnsiWidths[Stream::Helvetica];
    EXPECT_EQ(helvetica[151], 1000);  // em dash
    EXPECT_EQ(helvetica[150], 556);   // en dash
    EXPECT_EQ(helvetica[0xE9], 556);  // e acute, absent from StandardEncoding's codes
    EXPECT_EQ(helvetica['A'], 667);
    EXPECT_EQ(helvetica['\''], 191);  // quotesingle, where StandardEncoding has quoteright
    EXPECT_EQ(helvetica[129], 0);     // no glyph at this code
    EXPECT_EQ(fonts::kWinAnsiWidths[Stream::Courier][0xE9], 600);
}

TEST(Stream, MeasuresInTheCurrentFontAndSize) {
    std::ostringstream sink;
    Stream s(sink);
    EXPECT_DOUBLE_EQ(s.charWidth('W'), 9.44);  // a new stream: font 0 at 10 points
    EXPECT_DOUBLE_EQ(s.textWidth(""), 0.0);
    s.setSize(12);
    // 722 thousandths of 12 points are 8.664.
    EXPECT_DOUBLE_EQ(s.textWidth("A"), 8.664);
    s.setFont(Stream::Courier);
    EXPECT_DOUBLE_EQ(s.textWidth("ab\tc"), 3 * 7.2);  // the tab measures 0, also in Courier
    EXPECT_DOUBLE_EQ(s.charWidth('\xE4'), 0.0);       // no StandardEncoding glyph
}

TEST(Stream, TextStreamPassesTextAndIgnoresLayout) {
    std::ostringstream sink;
    Stream s(sink);
    s << "a";
    s.newLine();
    s.moveDown(10);
    s.setFont(3);
    // The explicit length keeps the \0 inside the string; a plain literal would end after the x.
    s << "b" << '\n' << -42 << ' ' << std::string("x\0y", 3);
    // Ten characters in all: newLine and moveDown have added nothing between a and b.
    EXPECT_EQ(sink.str(), std::string("ab\n-42 x\0y", 10));
    EXPECT_EQ(s.font(), 3);
}

}  // namespace
