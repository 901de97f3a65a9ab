/*
 * Checks markup escaping of text and attribute values; double quotes change only in attributes,
 * and bytes above ASCII become decimal references.
 */
#include "output/markup_escape.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkupEscape, TextAndAttributes) {
    EXPECT_EQ(escapeMarkupText("Smith & Jones <b> \"x\""), "Smith &amp; Jones &lt;b&gt; \"x\"");
    EXPECT_EQ(escapeMarkupAttribute("Smith & \"Jones\""), "Smith &amp; &quot;Jones&quot;");
    EXPECT_EQ(escapeMarkupText("caf\xe9 \xff"), "caf&#233; &#255;");
    EXPECT_EQ(escapeMarkupText("a\tb\r\nc"), "a\tb\r\nc");
    // The explicit length 6 keeps the embedded NUL; the split literal stops \x1f swallowing the c.
    EXPECT_EQ(escapeMarkupText(std::string("a\0b\x01\x1f"
                                           "c",
                                           6)),
              "abc");
    EXPECT_EQ(escapeMarkupText(""), "");
}

}  // namespace
