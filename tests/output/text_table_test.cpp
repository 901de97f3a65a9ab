/*
 * Checks the plain text table: column widths, alignment, and the cleaning of cells that would
 * break a line.
 */
#include "output/text_table.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(TextTable, ColumnsTakeTheWidthOfTheirWidestCell) {
    std::ostringstream out;
    // True sets a column to the right: "No." is three wide, so 1 gets two blanks before it. Two
    // more blanks part the columns.
    writeTextTable(out, {{"No.", true}, {"Title", false}, {"Kind", false}},
                   {{"1", "Stedman Triples", "korvit"}, {"10", "", "text"}, {"2", "x", ""}});
    EXPECT_EQ(out.str(),
              "No.  Title            Kind\n"
              "  1  Stedman Triples  korvit\n"
              " 10                   text\n"
              "  2  x\n");  // no blanks at a line's end
}

TEST(TextTable, ControlCharactersShowAsBlanksSoEachRowIsOneLine) {
    std::ostringstream out;
    writeTextTable(out, {{"A", false}, {"B", false}}, {{"one\ntwo", "\tx\r"}});
    EXPECT_EQ(out.str(), "A        B\none two   x\n");
    EXPECT_EQ(oneLine(std::string("a\x01\x7f\xe9", 4)), "a  \xe9");
}

}  // namespace
