/*
 * Checks how script text is read: the shape of expressions, the wording of errors, where
 * statements end, and that reading and running take turns. parsed drives the parser directly and
 * gives back one expression in printed form, while the other tests run whole scripts through
 * siril_test and compare output or error. Where a source has several mistakes, the expected text
 * also fixes which one is reported first.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "siril/msparser.h"
#include "siril_test_util.h"

namespace {

// The printed form of an expression as the parser reads it, after the given statements, or
// the parser's error.
std::string parsed(const std::string& expression, const std::string& before = "6 bells\n") {
    std::istringstream in(before + expression + "\n");
    const siril_settings settings;
    msparser p(in, settings);
    try {
        // The first parse reads the statement in before, which sets the number of bells without
        // being run. The tokens that follow are then read as a bare expression, and the function
        // returns in the first pass. So before must be a single "N bells" statement: a second one
        // would be taken for the expression.
        for (statement s = p.parse(); !s.isnull(); s = p.parse()) {
            if (p.bells() == 0) break;
            const std::vector<token> t = p.read_statement();
            return p.parse_expression(t.begin(), t.end()).text();
        }
        // Reached when the source holds no statement or its first one leaves the number of bells
        // at 0.
        return "no statement";
    } catch (const std::exception& e) {
        // The prefix keeps an error apart from a printed expression, so one string can report
        // either.
        return std::string("error: ") + e.what();
    }
}

// The printed brackets show the grouping. A comma groups to the right, a repeat count binds
// tighter than a comma, and an assignment takes in the whole list after it. An endless repeat is
// printed with the count -1.
TEST(SirilParser, ExpressionShapes) {
    // In printed notation each change is followed by a dot, and a cross is the dot alone. On six
    // bells "&-1-1-1" is six changes mirrored about the last, 11 in all, with each 1 filled out to
    // 16. In braces, each alternative holds the next one, a missing pattern becomes *, an empty
    // action becomes {null}, and surplus semicolons vanish.
    const std::pair<const char*, const char*> cases[] = {
        {"a, b, c", "( a, ( b, c ) )"},
        {"(a, b), c", "( ( a, b ), c )"},
        {"2 a, b", "( 2 a, b )"},
        {"3 * a", "3 a"},
        {"repeat a, break", "( -1 a, break )"},
        {"repeat (a, break)", "-1 ( a, break )"},
        {"x = a, b", "(x = ( a, b ))"},
        {"x = a = b", "(x = (a = b))"},
        {"x =", "(x = {null})"},
        {"p || q && r", "p || q && r"},
        {"((a))", "a"},
        {"\"# rows\"", "\"# rows\""},
        {"'21'", "'213456'"},
        {"&-1-1-1, +2", "( .16..16..16..16..16.., 12. )"},
        {"+x14", ".14."},
        {"&", ""},
        {"{ /*6/ : a ; b }", "{ *6: a;{ *: b } }"},
        {"{ /1*/ : ; /*6/ : a, b ;; }", "{ 1*: {null};{ *6: ( a, b ) } }"},
        {"{ a ; b ; c }", "{ *: a;{ *: b;{ *: c } } }"},
        {"{ /1*/ && /*6/ : a }", "{ 1* && *6: a }"},
    };
    for (const auto& [source, printed] : cases) EXPECT_EQ(parsed(source), printed) << source;
}

TEST(SirilParser, ExpressionErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "Parse error before a"},
        {"(a, b) c", "Parse error before ("},
        {"()", "Empty parentheses"},
        {"{}", "Empty braces"},
        {"{ ; }", "Empty braces"},
        {"((a)", "Unmatched parentheses"},
        {"{{ a }", "Unmatched braces"},
        {"(a))", "Syntax Error (Unmatched brackets?)"},
        {"{ (a }", "Syntax Error (Unmatched brackets?)"},
        {"3", "The repetition operator requires an argument"},
        // A lone token is an expression only when no operator or bracket wants more.
        {"repeat", "The repetition operator requires an argument"},
        {"a, repeat", "The repetition operator requires an argument"},
        {"=", "Assignment operator needs first argument"},
        {",", "Binary operator \",\" needs first argument"},
        {"||", "Binary operator \"||\" needs first argument"},
        {"&&", "Binary operator \"&&\" needs first argument"},
        {"(", "Syntax Error (Unmatched brackets?)"},
        {"a, }", "Syntax Error (Unmatched brackets?)"},
        {"repeat *", "The repetition operator requires an argument"},
        {"= a", "Assignment operator needs first argument"},
        {"a b = c", "First argument of assignment operator must be a variable name"},
        {"a, b = c", "First argument of assignment operator must be a variable name"},
        {", a", "Binary operator \",\" needs first argument"},
        {"a, , b", "Binary operator \",\" needs first argument"},
        {"a,", "Binary operator \",\" needs second argument"},
        {"|| a", "Binary operator \"||\" needs first argument"},
        {"a ||", "Binary operator \"||\" needs second argument"},
        {"&& a", "Binary operator \"&&\" needs first argument"},
        {"a &&", "Binary operator \"&&\" needs second argument"},
        {"?=", "Unknown token in input"},
        {"*", "Unknown token in input"},
        {"{ : a }", "Expression expected"},
        // The right operand is parsed first, so its error wins.
        {"a b, c d", "Parse error before c"},
        {"(a b) || (c d)", "Parse error before c"},
        {"'1234567'", "Transposition is on the wrong number of bells"},
        {"/*78/", "Illegal regular expression: *78"},
        {"/[12/", "Invalid musical expression supplied."},
        {"&x1..4", "The place notation supplied was invalid"},
        {"&13", "The change '13' was invalid"},
    };
    for (const auto& [source, message] : cases)
        EXPECT_EQ(parsed(source), std::string("error: ") + message) << source;
}

TEST(SirilParser, BellsAreNeededForNotationAndTranspositions) {
    // On two bells the 1 is filled out to 12, and & mirrors the two changes about the last: cross,
    // 12, cross.
    EXPECT_EQ(parsed("&x1", "2 bells\n"), ".12..");
    EXPECT_EQ(siril_test::error_of("x = &x1\n"),
              "Must set number of bells before using place notation");
    EXPECT_EQ(siril_test::error_of("x = '21'\n"),
              "Must set number of bells before using transpostions");
    // Only the symbols of rounds are allowed, in its case, though matching takes either.
    EXPECT_EQ(parsed("/*ET/", "12 bells\n"), "*ET");
    EXPECT_EQ(parsed("/*et/", "12 bells\n"), "error: Illegal regular expression: *et");
    // A pattern of only wildcards needs no bells.
    EXPECT_EQ(siril_test::error_of("x = {/*/: a}\nx = /1*/\n"), "Illegal regular expression: 1*");
}

TEST(SirilParser, StatementErrors) {
    // From 2 to 33 bells are accepted. A number too long for 64 bits gets the same message as 34
    // and does not wrap round to a small one. "bells" without a number and a number alone are both
    // unknown commands, and '1233' is no row because 3 comes twice.
    const std::pair<const char*, const char*> cases[] = {
        {"1 bells", "Number of bells must be greater than 1"},
        {"0 bells", "Number of bells must be greater than 1"},
        {"34 bells", "Number of bells must be less than 34"},
        {"99999999999999999999 bells", "Number of bells must be less than 34"},
        {"x y = z", "Unknown command"},
        {"6", "Unknown command"},
        {"bells", "Unknown command"},
        {"prove = x", "Assignment operator needs first argument"},
        {"x = a b", "Parse error before a"},
        {"x = (a", "Syntax Error (Unmatched brackets?)"},
        {"x = a,", "Binary operator \",\" needs second argument"},
        {"rounds '1233'", "The row '1233' was invalid"},
        {"rounds '12!'", "The bell supplied was invalid"},
        {"x = a ! b", "Unknown token in input: !"},
        {"x = \"a", "Unknown token in input: \""},
        {"x = - a", "Unknown token in input: -"},
    };
    for (const auto& [source, message] : cases)
        EXPECT_EQ(siril_test::error_of(source), message) << source;
}

TEST(SirilParser, StatementsSpanLines) {
    // A trailing comma and open brackets carry a statement on; so does ';' inside brackets.
    EXPECT_EQ(siril_test::run("6 bells\nx = +x,\n+x\nprove x\n"),
              "2 rows ending in 123456\nTouch is true\n");
    // The line break and the comment inside the brackets do not end the statement.
    EXPECT_EQ(siril_test::run("6 bells\nx = (+x,\n // note\n +x)\nprove x\n"),
              "2 rows ending in 123456\nTouch is true\n");
    // The change +x leads to 214365, which starts with 2, so the first alternative matches and
    // writes "two". x rings nothing, which leaves one row, and that row is not rounds.
    EXPECT_EQ(siril_test::run("6 bells\nx = { /2*/ : \"two\" ;\n \"other\" }\nprove +x, x\n"),
              "two\n1 rows ending in 214365\nIs this OK?\n");
    // Outside brackets a semicolon ends a statement just as a line break does.
    EXPECT_EQ(siril_test::run("6 bells; x = +x, +x; prove x\n"),
              "2 rows ending in 123456\nTouch is true\n");
}

TEST(SirilParser, EndStopsTheSource) {
    // Nothing is printed because the prove statement after the word is not reached. In the script
    // below, end is assigned a value first, so it is a symbol: it leads through import and bells
    // to +x, and ringing it twice comes back to rounds.
    for (const char* word : {"end", "quit", "exit", "\"end\""})
        EXPECT_EQ(siril_test::run(std::string("6 bells\n") + word + "\nprove +x\n"), "") << word;
    // Other keywords are ordinary names when defined.
    EXPECT_EQ(siril_test::run("6 bells\nbells = +x\nimport = bells\nend = import\n"
                              "prove end, end\n"),
              "2 rows ending in 123456\nTouch is true\n");
}

// x is read while there are six bells and proved on eight, where swapping the first two bells
// twice gives rounds again. In the second script the proof's output comes before the error, so the
// first statement ran before the third was read.
TEST(SirilParser, ParsingInterleavesWithExecution) {
    // The number of bells is the parser's own: it changes when "N bells" is read.
    EXPECT_EQ(siril_test::run("6 bells\nx = '21'\n8 bells\nprove x, x\n"),
              "2 rows ending in 12345678\nTouch is true\n");
    // Statements before an error have run.
    EXPECT_EQ(siril_test::run("6 bells\nprove +x\nx = )\n"),
              "1 rows ending in 214365\nIs this OK?\nError: Syntax Error (Unmatched brackets?)\n");
}

TEST(SirilParser, StringToInt) {
    EXPECT_EQ(string_to_int("42"), 42);
    // A blank after the digits is accepted, while a letter there is refused.
    EXPECT_EQ(string_to_int("7 "), 7);
    try {
        string_to_int("4x");
        // Reached only if the call above did not throw; the catch then checks that the message
        // quotes the text.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'4x' is not an integer");
    }
}

}  // namespace
