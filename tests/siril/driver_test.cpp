/*
 * Tests the way from a command line to a finished run. The first tests turn arguments into
 * settings and check the values or the exact error text; the later ones pass settings and a script
 * to a run and compare all that it writes. Settings, their definitions and their modules take
 * effect before the script, and a chosen symbol is proved after it. The module tests write their
 * files into a scratch working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>

#include "siril/options.h"
#include "siril/proof_report.h"
#include "siril/run_context.h"
#include "siril/siril_driver.h"
#include "siril/siril_settings.h"
#include "siril_test_util.h"
#include "support/test_support.h"

namespace {

struct Read {
    bool ok;
    std::string out, err;
    siril_settings settings;
};

// Puts the program name in front, as in a real argument list, because the name itself can select
// the classic dialect. Both streams are returned as text beside the settings, also when reading
// fails.
Read read(std::vector<const char*> arguments, const char* program = "siril") {
    arguments.insert(arguments.begin(), program);
    Read r;
    std::ostringstream out, err;
    r.ok = read_siril_settings(r.settings, static_cast<int>(arguments.size()), arguments.data(),
                               out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

const std::string kUsage = "Usage: siril OPTIONS\nType `siril --help' for more information.\n";

TEST(SirilSettings, Options) {
    // Mixes the accepted forms: a value as the next argument, joined to a short option as in -n3,
    // or after an equals sign. The group -ivEI sets four flags at once, and repeated -D and -m
    // options add up in the order given.
    const Read r = read({"-b", "8", "-n3", "--rounds=21345678", "-ivEI", "-P", "-D", "x=+x",
                         "--define=y=x", "-m", "lib", "--module=more"});
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.settings.bells, 8);
    EXPECT_EQ(r.settings.extents, 3);
    EXPECT_EQ(r.settings.rounds.text(), "21345678");
    EXPECT_TRUE(r.settings.interactive && r.settings.verbose && r.settings.everyrow_only &&
                r.settings.case_insensitive);
    EXPECT_FALSE(r.settings.classic);
    EXPECT_EQ(r.settings.prove_symbol, "__first__");
    EXPECT_EQ(r.settings.definitions, (std::vector<std::string>{"x=+x", "y=x"}));
    EXPECT_EQ(r.settings.modules, (std::vector<std::string>{"lib", "more"}));
    EXPECT_EQ(read({"--prove=touch"}).settings.prove_symbol, "touch");
}

TEST(SirilSettings, Classic) {
    for (const char* program : {"csiril", "/usr/bin/classicsiril", "siril"}) {
        // Only the plain name needs the option; the other two select the dialect by themselves,
        // even with a folder in front. Making a std::string compares the characters rather than
        // the pointers.
        const Read r = read(program == std::string("siril") ? std::vector<const char*>{"--classic"}
                                                            : std::vector<const char*>{},
                            program);
        EXPECT_TRUE(r.settings.classic && r.settings.case_insensitive) << program;
        EXPECT_EQ(r.settings.prove_symbol, "__first__") << program;
    }
    EXPECT_FALSE(read({}).settings.classic);
}

TEST(SirilSettings, Refusals) {
    // A value that can be read but does not fit gets its message alone. One that cannot be read,
    // or an option used wrongly, gets the usage text as well, and a bare word gets the usage text
    // only.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"-b", "2"}, "siril: The number of bells must be between 3 and 32 (inclusive)\n"},
        {{"-b33"}, "siril: The number of bells must be between 3 and 32 (inclusive)\n"},
        {{"-n", "0"}, "siril: The number of extents must be at least one\n"},
        {{"-r", "2134"}, "siril: Must specify the number of bells if rounds is used\n"},
        {{"-b", "5", "-r", "2134"}, "siril: Rounds is on the wrong number of bells\n"},
        {{"-r", "1233"}, "siril: Invalid row '1233': The row '1233' was invalid\n" + kUsage},
        {{"-r", "12!"}, "siril: Invalid row '12!': The bell supplied was invalid\n" + kUsage},
        {{"-b", "six"}, "siril: Invalid integer argument: \"six\"\n" + kUsage},
        {{"--verbose=1"}, "siril: Option --verbose does not take an argument.\n" + kUsage},
        {{"--classic=1"}, "siril: Option --classic does not take an argument.\n" + kUsage},
        {{"-x"}, "siril: Unrecognised option: -x\n" + kUsage},
        {{"file"}, kUsage},
    };
    for (const auto& [arguments, err] : cases) {
        const Read r = read(arguments);
        EXPECT_FALSE(r.ok) << arguments[0];
        EXPECT_EQ(r.err, err) << arguments[0];
    }
    // Three is the lowest number of bells accepted, and rounds has to be on that same number.
    EXPECT_TRUE(read({"-b", "3", "-r", "213"}).ok);
}

TEST(SirilSettings, ConstructorThrowsInsteadOfEnding) {
    const char* const good[] = {"siril", "-b6"};
    EXPECT_EQ(siril_settings(2, good).bells, 6);
    // The constructor writes its message to the standard error stream before it throws, so the
    // capture has to begin before the call.
    testing::internal::CaptureStderr();
    const char* const bad[] = {"siril", "-b1"};
    EXPECT_THROW(siril_settings(2, bad), siril_settings::invalid);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "siril: The number of bells must be between 3 and 32 (inclusive)\n");
}

TEST(SirilDriver, DefaultDefinitions) {
    EXPECT_EQ(default_definitions(false),
              "true     = \"# rows ending in @\", \"Touch is true\"\n"
              "notround = \"# rows ending in @\", \"Is this OK?\"\n"
              "false    = \"# rows ending in @\", \"Touch is false in $ rows\"\n"
              "conflict = \"# rows ending in @\", \"Touch not completed due to false row$$\"\n"
              "rounds   = \nstart    = \nfinish   = \nabort    = \neveryrow = \n");
    EXPECT_NE(default_definitions(true).find("everyrow = \"@\"\n"), std::string::npos);
}

TEST(SirilDriver, SettingsReachTheRun) {
    siril_settings s;
    s.bells = 4;
    s.extents = 2;
    s.rounds = ringing::row("2134");
    // The two changes rung twice give 4 rows but only two different ones, 1243 and 2134. Each
    // comes up twice, which is true only because the settings allow 2 extents.
    EXPECT_EQ(siril_test::run("prove 2 (+x, +x)\n", s), "4 rows ending in 2134\nTouch is true\n");
    siril_settings defined;
    defined.bells = 5;
    // A definition given as a setting may be any statement, such as the one for extents. The
    // symbol x defined here is what gets proved once the input ends.
    defined.definitions = {"x = +x", "7 extents"};
    defined.prove_symbol = "x";
    EXPECT_EQ(siril_test::run("y = x\n", defined), "1 rows ending in 21435\nIs this OK?\n");
    // Nothing is proved when the input has no statement.
    EXPECT_EQ(siril_test::run("// nothing\n", defined), "");
}

// A composition's program is run held whole, writing into a text; it must write and
// report what the same program read from a stream and written to one does.
TEST(SirilDriver, AProgramHeldWholeRunsAsItsStreamDoes) {
    const char* const programs[] = {
        "6 bells\np = +x16x16x16x16x16x12\nprove 5p, +x16x16x16x16x16x14, p\n",
        "4 bells\nprove +x, +x",  // no line end after the last line
        "4 bells\r\nt = +x.14\r\nprove t, t, t, t\r\n",
        "5 bells\nprove 3(+5.1.5.1.5, +125), \"@ # $\", +5.1\n",
        "4 bells\nfalse = \"false at @\"\nprove +x, +x, +x, +x, +x, +x\n",
        "4 bells\nm = \"two\nlines\"\nprove +x, m, +x\n",  // a string over two lines
        "4 bells\nprove +x, nothing\n",                    // an error half-way
        "\n\n// only a comment\n",
    };
    // Runs each program both ways and keeps the error texts, which stay empty on success. A
    // program that fails half-way must still agree in its error, in what it wrote before that and
    // in its report.
    for (const char* program : programs) {
        std::istringstream in(program);
        std::ostringstream streamed;
        proof_report from_stream;
        std::string streamed_error;
        try {
            run_siril(in, streamed, &from_stream);
        } catch (const std::exception& e) {
            streamed_error = e.what();
        }
        std::string written;
        proof_report from_text;
        std::string text_error;
        try {
            run_siril(std::string_view(program), written, &from_text);
        } catch (const std::exception& e) {
            text_error = e.what();
        }
        EXPECT_EQ(written, streamed.str()) << program;
        EXPECT_EQ(text_error, streamed_error) << program;
        EXPECT_EQ(from_text.proves, from_stream.proves) << program;
        EXPECT_EQ(from_text.worst, from_stream.worst) << program;
        EXPECT_EQ(from_text.rows, from_stream.rows) << program;
        EXPECT_EQ(from_text.first_false_row, from_stream.first_false_row) << program;
    }
}

TEST(SirilDriver, ProveNamedSymbol) {
    siril_settings s;
    s.prove_symbol = "Touch";
    s.case_insensitive = true;
    // The setting says Touch and the script TOUCH, and they meet only while case is ignored.
    EXPECT_EQ(siril_test::run("4 bells\nTOUCH = +x, +x\n", s),
              "2 rows ending in 1234\nTouch is true\n");
    s.case_insensitive = false;
    EXPECT_EQ(siril_test::run("4 bells\n", s), "Error proving Touch: Unknown symbol: Touch\n");
    siril_settings first;
    first.prove_symbol = "__first__";
    // The bells statement is enough to start the proof at the end, but it defines no name, so
    // there is no first symbol to find.
    EXPECT_EQ(siril_test::run("4 bells\n", first),
              "Error proving __first__: Unknown symbol: __first__\n");
}

TEST(SirilDriver, ClassicDialect) {
    const char* const classic[] = {"classicsiril"};
    const siril_settings s(1, classic);
    // The dialect takes / as the start of a comment and ignores case, so Bells and +X are
    // understood. Touch is proved without a prove statement because it is the first name defined.
    EXPECT_EQ(siril_test::run("4 Bells / comment\nTouch = +X, +x\n", s),
              "2 rows ending in 1234\nTouch is true\n");
    EXPECT_EQ(siril_test::error_of("4 bells\nx = { a }\n", s), "Unknown token in input: {");
}

class SirilModules : public ::testing::Test {
protected:
    testing_support::ScratchWorkingDirectory here_;
};

TEST_F(SirilModules, Search) {
    testing_support::writeFile("a", "a = \"a\"\n");
    testing_support::writeFile("b.siril", "b = \"b\"\n");
    testing_support::writeFile("c.sir", "c = \"c\"\n");
    // The name is found as it stands, with .siril added or with .sir added. For d there is no file
    // under any of these, and the result is null.
    EXPECT_NE(open_module("a"), nullptr);
    EXPECT_NE(open_module("b"), nullptr);
    EXPECT_NE(open_module("c"), nullptr);
    EXPECT_EQ(open_module("d"), nullptr);
    siril_settings s;
    s.modules = {"a", "b", "c"};
    s.verbose = true;
    // The definitions in the modules load without a message even though verbose is on; the first
    // line written comes from the script.
    EXPECT_EQ(siril_test::run("4 bells\nprove a, b, c\n", s),
              "Set bells to 4\na\nb\nc\n0 rows ending in 1234\nTouch is true\n");
    // A module's bells statement sets the run's bells but not those the input is read
    // with: the input's parser starts from the settings.
    testing_support::writeFile("six", "6 bells\n");
    siril_settings six;
    six.modules = {"six"};
    // The @ is replaced by the current row, which shows rounds on the six bells that the module
    // set.
    EXPECT_EQ(siril_test::run("prove \"@\"\n", six),
              "123456\n0 rows ending in 123456\nTouch is true\n");
    EXPECT_EQ(siril_test::error_of("prove +x\n", six),
              "Must set number of bells before using place notation");
    s.modules = {"a", "d"};
    // Modules are loaded even for an empty input, so a missing one still ends the run with an
    // error.
    EXPECT_EQ(siril_test::error_of("", s), "Unable to find module: d");
    // A folder of the module's name does not hide the file beside it.
    std::filesystem::create_directory("b");
    std::filesystem::create_directory("e");
    // Both a folder b and the file b.siril now exist, and the search has to go on past the folder.
    // For e there is only a folder, so the module counts as not found.
    s.modules = {"b"};
    EXPECT_EQ(siril_test::run("4 bells\nprove b\n", s),
              "Set bells to 4\nb\n0 rows ending in 1234\nTouch is true\n");
    s.modules = {"e"};
    EXPECT_EQ(siril_test::error_of("", s), "Unable to find module: e");
}

}  // namespace
