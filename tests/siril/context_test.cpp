#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "siril/expression_nodes.h"
#include "siril/run_context.h"
#include "siril_test_util.h"
#include "support/test_support.h"

namespace {

using siril_test::run;

siril_settings verbose() {
    siril_settings s;
    s.verbose = true;
    return s;
}

TEST(SirilStatements, VerboseMessages) {
    EXPECT_EQ(run("6 bells\n2 extents\nrounds '213456'\nx = a\nx = b\nx =\ny =\nx ?= c\nx ?= d\n"
                  "z ?=\n",
                  verbose()),
              "Set bells to 6\nSet extents to 2\nSet rounds to 213456\nDefinition of 'x' added.\n"
              "Redefinition of 'x'.\nDefinition of 'x' cleared.\nDefinition of 'x' added.\n");
    // The defaults are loaded quietly.
    EXPECT_EQ(run("", verbose()), "");
}

TEST(SirilStatements, FirstSymbol) {
    // "__first__" is the expression of the first definition after the defaults; it does not
    // follow a redefinition.
    siril_settings prove_first;
    prove_first.prove_symbol = "__first__";
    EXPECT_EQ(run("4 bells\na = +x\nb = +x, +x\na = +x, +x, +x\n", prove_first),
              "1 rows ending in 2143\nIs this OK?\n");
    EXPECT_EQ(run("4 bells\na ?= +x, +x\n", prove_first), "2 rows ending in 1234\nTouch is true\n");
    // Redefining a default symbol adds no name, so it does not become the first; nor does a
    // definition given as a setting, which comes before the input.
    EXPECT_EQ(run("4 bells\ntrue = \"T\"\na = +x\n", prove_first),
              "1 rows ending in 2143\nIs this OK?\n");
    siril_settings defined = prove_first;
    defined.definitions = {"q = \"q\""};
    EXPECT_EQ(run("4 bells\na = +x, +x\n", defined), "2 rows ending in 1234\nTouch is true\n");
    // The first name keeps the empty expression it was first given.
    EXPECT_EQ(run("4 bells\nx =\nx = +x\n", prove_first), "0 rows ending in 1234\nTouch is true\n");
}

TEST(SirilStatements, SymbolTable) {
    std::ostringstream out;
    run_context c(out, siril_settings{});
    const expression empty(std::make_shared<nop_node>());
    const expression a(std::make_shared<symbol_node>("a"));
    const expression b(std::make_shared<symbol_node>("b"));
    EXPECT_FALSE(c.define({"x", empty}));
    EXPECT_EQ(c.lookup("__first__").text(), "{null}");
    EXPECT_TRUE(c.define_default({"x", a}));  // replaces an empty definition
    EXPECT_FALSE(c.define_default({"x", b}));
    EXPECT_EQ(c.lookup("x").text(), "a");
    EXPECT_TRUE(c.define({"x", b}));
    EXPECT_EQ(c.lookup("__first__").text(), "{null}");
    c.undefine("x");
    EXPECT_EQ(c.find("x"), nullptr);
    try {
        c.lookup("x");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown symbol: x");
    }
}

TEST(SirilStatements, ACopyReadsItsPrototypeAndLeavesItAlone) {
    std::ostringstream out;
    run_context prototype(out, siril_settings{});
    const expression empty(std::make_shared<nop_node>());
    const expression a(std::make_shared<symbol_node>("a"));
    const expression b(std::make_shared<symbol_node>("b"));
    prototype.define({"x", a});
    prototype.define({"y", empty});
    prototype.define({"z", a});
    prototype.undefine("__first__");
    for (int copy = 0; copy < 2; ++copy) {
        run_context c(prototype, out);
        EXPECT_EQ(c.lookup("x").text(), "a");
        EXPECT_TRUE(c.define({"x", b}));  // the prototype's name counts as defined
        EXPECT_EQ(c.lookup("x").text(), "b");
        EXPECT_EQ(c.find("__first__"), nullptr);
        EXPECT_FALSE(c.define_default({"z", b}));
        EXPECT_EQ(c.find("__first__"), nullptr);
        // Replacing the prototype's empty definition makes the copy's first, as it does
        // in a context of its own.
        EXPECT_TRUE(c.define_default({"y", a}));
        EXPECT_EQ(c.lookup("y").text(), "a");
        EXPECT_EQ(c.lookup("__first__").text(), "a");
        EXPECT_FALSE(c.define({"w", b}));
        EXPECT_EQ(c.lookup("__first__").text(), "a");
        const auto [name, value] = c.find_named("z");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(*name, "z");
        EXPECT_EQ(value->text(), "a");
        c.undefine("x");  // hides the prototype's too
        EXPECT_EQ(c.find("x"), nullptr);
        EXPECT_EQ(c.lookup("z").text(), "a");
        EXPECT_EQ(c.lookup("w").text(), "b");
    }
    EXPECT_EQ(prototype.lookup("x").text(), "a");
    EXPECT_EQ(prototype.lookup("y").text(), "{null}");
    EXPECT_EQ(prototype.find("w"), nullptr);
    EXPECT_EQ(prototype.find("__first__"), nullptr);
}

TEST(SirilStatements, ARunsDefinitionsEndWithIt) {
    // Runs with no options start from one prototype of the default definitions: what one
    // run defines or redefines is gone in the next.
    const auto runDefault = [](const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        try {
            run_siril(in, out, nullptr);
        } catch (const std::exception& e) {
            out << e.what();
        }
        return out.str();
    };
    EXPECT_EQ(runDefault("4 bells\ntrue = \"T\"\nrounds =\nx = +x\nprove x, x\n"), "T\n");
    EXPECT_EQ(runDefault("4 bells\nprove +x, +x\n"), "2 rows ending in 1234\nTouch is true\n");
    EXPECT_EQ(runDefault("4 bells\nprove x\n"), "Unknown symbol: x");
}

TEST(SirilStatements, BellsFitTheRounds) {
    std::ostringstream out;
    run_context c(out, siril_settings{});
    c.set_rounds(ringing::row("2143"));
    EXPECT_EQ(c.set_bells(6), 0);
    EXPECT_EQ(c.rounds().text(), "214356");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(c.set_bells(4), 6);
    EXPECT_EQ(out.str(), "Warning: Rounds reset");
    EXPECT_EQ(c.rounds().text(), "1234");
    c.set_bells(4);
    EXPECT_EQ(out.str(), "Warning: Rounds reset");
    // Written whatever the verbose flag, with no line end.
    EXPECT_EQ(run("4 bells\nrounds '2143'\n4 bells\nprove +x\n"),
              "Warning: Rounds reset1 rows ending in 2143\nIs this OK?\n");
}

class SirilImport : public ::testing::Test {
protected:
    testing_support::ScratchWorkingDirectory here_;
};

TEST_F(SirilImport, RunsTheFileInTheSameContext) {
    testing_support::writeFile("methods", "8 bells\nx = +x\n");
    // The number of bells set before the import comes back: x rings on 8 bells in a touch
    // on 6, so it never comes round.
    EXPECT_EQ(run("6 bells\nimport methods\nprove x, x\n", verbose()),
              "Set bells to 6\nResource \"methods\" loaded\n2 rows ending in 12345678\n"
              "Is this OK?\n");
    // Setting the bells again after the file resets a rounds row the file set.
    testing_support::writeFile("backrounds", "rounds '654321'\n");
    EXPECT_EQ(run("6 bells\nimport backrounds\nprove \"@\"\n"),
              "Warning: Rounds reset123456\n0 rows ending in 123456\nTouch is true\n");
    // The file's bells stay only when none was set before.
    EXPECT_EQ(run("import \"methods\"\nprove x, x\n"),
              "2 rows ending in 12345678\nTouch is true\n");
}

TEST_F(SirilImport, Failures) {
    EXPECT_EQ(siril_test::error_of("import missing\n"), "Unable to load resource: missing");
    // No suffix is added to an import.
    testing_support::writeFile("lib.siril", "x = +x\n");
    EXPECT_EQ(siril_test::error_of("import lib\n"), "Unable to load resource: lib");
    // An error inside the file passes on; the flags and bells were restored first.
    testing_support::writeFile("bad", "8 bells\nx = (\n");
    EXPECT_EQ(run("6 bells\nimport bad\n", verbose()),
              "Set bells to 6\nError: Syntax Error (Unmatched brackets?)\n");
    // A file that imports itself stops with an error rather than exhausting the stack.
    testing_support::writeFile("self", "import self\n");
    EXPECT_EQ(siril_test::error_of("import self\n"), "Imports nested too deeply at self");
    // A folder is no file to load, though some systems open it as an empty stream.
    std::filesystem::create_directory("folder");
    EXPECT_EQ(siril_test::error_of("import folder\n"), "Unable to load resource: folder");
}

}  // namespace
