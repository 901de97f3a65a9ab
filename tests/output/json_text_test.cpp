/*
 * Checks the helpers that write JSON by hand: strings are quoted and converted, members are joined
 * into one-line objects, and objects are listed in an array. The pieces fit together as text, so a
 * finished object can go into another through addJson or into a JsonArrayWriter.
 */
#include "output/json_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(JsonText, StringsAreEscapedAndLatin1BecomesUtf8) {
    struct Case {
        const char* name;
        std::string latin1;
        std::string json;
    };
    // The row with the zero byte gives its length, 3, because a plain literal would end there.
    // Each byte from \x80 up becomes two in UTF-8: \xe9 turns into \xc3\xa9.
    const Case cases[] = {
        {"plain", "Stedman Triples", "\"Stedman Triples\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"named controls", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"other controls", std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"DEL and slash stay", "\x7f/", "\"\x7f/\""},
        {"Latin-1 letters", "Jos\xe9 \xc0", "\"Jos\xc3\xa9 \xc3\x80\""},
        {"the ends of the upper half", "\x80\xff", "\"\xc2\x80\xc3\xbf\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonString(c.latin1), c.json);
    }
}

TEST(JsonText, ObjectsKeepTheirMembersInOrderOnOneLine) {
    const std::string nested = JsonObject().add("row", "2314567").add("first", std::nullopt).text();
    EXPECT_EQ(nested, "{\"row\": \"2314567\", \"first\": null}");
    // An empty optional gives null and a filled one its plain number. The nested object goes in
    // through addJson, since add would quote it as a string.
    EXPECT_EQ(JsonObject()
                  .add("position", 3)
                  .add("length", -600LL)
                  .add("first", std::optional<long long>(2))
                  .add("kind", std::string("siril"))
                  .addJson("repeat", nested)
                  .text(),
              "{\"position\": 3, \"length\": -600, \"first\": 2, \"kind\": \"siril\", "
              "\"repeat\": {\"row\": \"2314567\", \"first\": null}}");
    EXPECT_EQ(JsonObject().text(), "{}");
}

TEST(JsonText, ArraysPutEachItemOnItsOwnLine) {
    const auto written = [](int items) {
        std::ostringstream out;
        JsonArrayWriter array(out);
        for (int i = 1; i <= items; ++i) array.add(JsonObject().add("n", i).text());
        // The closing bracket comes from finish(), so the text is complete only after this call,
        // even for no items.
        array.finish();
        return out.str();
    };
    EXPECT_EQ(written(0), "[]\n");
    EXPECT_EQ(written(1), "[\n  {\"n\": 1}\n]\n");
    EXPECT_EQ(written(2), "[\n  {\"n\": 1},\n  {\"n\": 2}\n]\n");
}

}  // namespace
