/*
 * Checks how source text is split into tokens, which tokens the normal and classic settings
 * accept, and what line, column and span a token carries. The splitting and position checks
 * flatten the token sequence into one string and compare it with an expected one, so a failure
 * shows the whole sequence at once. Their sources are read both as a stream and as a text held
 * whole, and the two readings must agree. Validation is tested apart from reading, with tokens
 * made by hand.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string_view>

#include "siril/mstokeniser.h"
#include "siril/siril_settings.h"

namespace {

// Every token as "type:text" joined by blanks; newlines show as "\n".
std::string tokens_read_by(mstokeniser& t) {
    std::string all;
    for (token_iterator it(t), end; it != end; ++it) {
        if (!all.empty()) all += ' ';
        if (it->type == tok_newline) {
            all += "\\n";
            continue;
        }
        // The type shows as its number. A lone character has its own character code, so a comma
        // prints as "44:,", while names, numbers and longer tokens print the value of their tok_
        // constant.
        all += std::to_string(it->type) + ':' + it->text;
    }
    return all;
}

// The tokens of a source, which a text held whole must split into the same lines and
// tokens as a stream of it does.
std::string tokens_of(const std::string& source, const siril_settings& settings = {}) {
    std::istringstream in(source);
    mstokeniser from_stream(in, settings);
    // The streamed reading is the one returned and so the one compared with the case table; a
    // different result from the whole text is reported here as a failure of its own.
    const std::string streamed = tokens_read_by(from_stream);
    mstokeniser from_text(std::string_view(source), settings);
    EXPECT_EQ(tokens_read_by(from_text), streamed) << "read whole: " << source;
    return streamed;
}

siril_settings classic() {
    siril_settings s;
    set_classic_mode(s);
    return s;
}

// Gives the message that validate throws for a token, or an empty string when the token is
// accepted. The token is handed over directly, so an empty stream is enough.
std::string refusal(const token& t, const siril_settings& settings) {
    std::istringstream in;
    mstokeniser tokeniser(in, settings);
    try {
        tokeniser.validate(t);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(SirilTokeniser, Tokens) {
    // Case folding reaches names but not strings: Bells becomes bells while the quoted "Bells"
    // keeps its capital.
    siril_settings insensitive;
    insensitive.case_insensitive = true;
    struct Case {
        const char* source;
        std::string tokens;
        siril_settings settings;
    };
    const Case cases[] = {
        {"", "", {}},
        {"a", "65:a \\n", {}},
        {"a\r\nb\r\n", "65:a \\n 65:b \\n", {}},
        {"\n\na\n\n", "\\n \\n 65:a \\n \\n", {}},
        {"a\nb", "65:a \\n 65:b \\n", {}},
        {"6bells", "48:6 65:bells \\n", {}},
        {"Bells \"Bells\"", "65:bells 257:Bells \\n", insensitive},
        {"Bells", "65:Bells \\n", {}},
        {"&&", "261:&& \\n", {}},
        {"&-1-1-1", "259:&-1-1-1 \\n", {}},
        {"+2, &x1x1", "259:+2 44:, 259:&x1x1 \\n", {}},
        {"x.14 &x.14.x", "65:x 46:. 48:14 259:&x.14.x \\n", {}},
        {"// note", "256:// note \\n", {}},
        {"a // note\nb", "65:a 256:// note \\n 65:b \\n", {}},
        {"/*1234/", "263:*1234 \\n", {}},
        {"/ note", "256:/ note \\n", classic()},
        {"a'123'", "65:a 258:123 \\n", {}},
        {"x ?= y || z", "65:x 260:?= 65:y 262:|| 65:z \\n", {}},
        {"x_1 = _y2", "65:x_1 61:= 65:_y2 \\n", {}},
        {"\"a\nb\"", "34:\" 65:a \\n 65:b 34:\" \\n", {}},
        {"'12", "39:' 48:12 \\n", {}},
        {"{ /*6/ : a }", "123:{ 263:*6 58:: 65:a 125:} \\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.source, c.settings), c.tokens) << c.source;
}

TEST(SirilTokeniser, EndOfInputStaysEnded) {
    std::istringstream in("a");
    mstokeniser t(in, siril_settings{});
    token tok;
    EXPECT_TRUE(t.next_token(tok));
    EXPECT_TRUE(t.next_token(tok));
    EXPECT_EQ(tok.type, tok_newline);
    // The input holds one name and the newline token added after it. Asking twice more shows that
    // the end is reported again, not just once.
    EXPECT_FALSE(t.next_token(tok));
    EXPECT_FALSE(t.next_token(tok));
}

TEST(SirilTokeniser, Validation) {
    const siril_settings normal;
    const siril_settings old = classic();
    for (int type :
         {int('\n'), int('('), int(')'), int('*'), int(','), int(';'), int('='), int(tok_number),
          int(tok_name), int(tok_comment), int(tok_string), int(tok_transposition),
          int(tok_place_notation), int(tok_default_assign), int(tok_and), int(tok_or)}) {
        EXPECT_EQ(refusal({"t", type}, normal), "") << type;
        EXPECT_EQ(refusal({"t", type}, old), "") << type;
    }
    for (int type : {int(':'), int('{'), int('}'), int(tok_pattern)}) {
        EXPECT_EQ(refusal({"c", type}, normal), "") << type;
        EXPECT_EQ(refusal({"c", type}, old), "Unknown token in input: c") << type;
    }
    // A character left on its own is refused even by the normal settings: '+' is accepted as the
    // start of +2 but not alone.
    for (char c : {'-', '.', '!', '?', '[', '"', '\'', '&', '+', '/'})
        EXPECT_EQ(refusal({std::string(1, c), c}, normal),
                  std::string("Unknown token in input: ") + c);
}

// A recogniser that wants more input gets the next line appended, from a stream or from
// a text held whole.
TEST(SirilTokeniser, RecogniserMayAskForMoreLines) {
    const std::string source = "a <one\ntwo> b\n<never\nc <x";
    std::istringstream in(source);
    for (const tokeniser::source from :
         {tokeniser::source{&in, {}}, tokeniser::source{nullptr, source}}) {
        tokeniser t(from, true, false);
        // The same mark opens and closes this token, and '>' is ordinary text to it. Starting at
        // "<one", it runs over two line ends to the '<' before "never", which gives the text
        // "one\ntwo> b\n"; "never" is then read as a plain name.
        const tokeniser::string_token multi("<", 300, false);
        t.add_token(&multi);
        std::string all;
        token tok;
        while (t.next_token(tok)) all += std::to_string(tok.type) + ':' + tok.text + ' ';
        // The last '<' is never closed before the input ends, so it is one character.
        EXPECT_EQ(all, "65:a 300:one\ntwo> b\n 65:never 65:c 60:< 65:x ")
            << (from.stream ? "stream" : "text");
    }
}

}  // namespace

namespace {

// Each token's line, column and span, "line:column+span", for every token but line ends.
TEST(Tokeniser, EveryTokenKnowsWhereItWasRead) {
    const std::string source = "6 bells\n\n  lead = &-1-1-1, \"a b\" // note\r\n\tprove 2 lead\n";
    const siril_settings settings;
    const auto places_read_by = [](mstokeniser& t) {
        std::string places;
        for (token_iterator it(t), end; it != end; ++it) {
            if (it->type == tok_newline) continue;
            if (!places.empty()) places += ' ';
            places += std::to_string(it->line) + ':' + std::to_string(it->column) + '+' +
                      std::to_string(it->span);
        }
        return places;
    };
    const std::string expected =
        "1:1+1 1:3+5 3:3+4 3:8+1 3:10+7 3:17+1 3:19+5 3:25+8 4:2+5 4:8+1 4:10+4";
    std::istringstream in(source);
    mstokeniser from_stream(in, settings);
    EXPECT_EQ(places_read_by(from_stream), expected);
    mstokeniser from_text(std::string_view(source), settings);
    EXPECT_EQ(places_read_by(from_text), expected);
}

}  // namespace
