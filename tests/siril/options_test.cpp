/*
 * Checks how a command line is turned into option values, messages, usage and help text, and how
 * text is converted to a number. Most tests build a Fixture, whose options write straight into its
 * own variables and whose parser writes to two string streams. A test calls parse with the
 * arguments alone, then compares the result, the variables and the captured text. Messages are
 * compared whole, so an extra line or a changed blank fails a test.
 */
#include "siril/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ringing/lexical_cast.h"

namespace {

// A parser for the program path C:\bin\siril.exe with a few options of each class.
struct Fixture {
    // The options are added in the order in which the help text must list them, so HelpText
    // depends on this order as well as on the descriptions.
    Fixture() : parser("C:\\bin\\siril.exe", "siril -- proves touches.", "OPTIONS") {
        parser.set_streams(out, err);
        parser.add(std::make_unique<integer_opt>('b', "bells", "The default number of bells.",
                                                 "BELLS", bells));
        parser.add(std::make_unique<integer_opt>('n', "extents", "The number of extents required.",
                                                 "NUM", extents));
        parser.add(std::make_unique<boolean_opt>('i', "interactive", "Run in interactive mode",
                                                 interactive));
        parser.add(std::make_unique<boolean_opt>('v', "verbose", "Run in verbose mode", verbose));
        // The last argument is the value prove gets when the option is given alone. It makes the
        // argument optional, which the help shows as [=SYMBOL].
        parser.add(std::make_unique<string_opt>(
            'P', "prove", "Proves a particular symbol (or the first if none specified)", "SYMBOL",
            prove, "__first__"));
        parser.add(std::make_unique<strings_opt>('D', "define", "Define a particular symbol",
                                                 "NAME=VALUE", definitions));
    }

    // The vector is taken by value so that the program path can be put in front, where argv has
    // it. The parser does not treat that first entry as an operand.
    bool parse(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "C:\\bin\\siril.exe");
        return parser.parse(static_cast<int>(arguments.size()), arguments.data());
    }

    // The streams and variables stand before the parser, which writes to them: members are built
    // in this order and destroyed in reverse, so they outlive it.
    std::ostringstream out, err;
    // extents starts at 1, the value that the "program only" case of AcceptedArguments expects to
    // find untouched.
    int bells = 0, extents = 1;
    bool interactive = false, verbose = false;
    std::string prove;
    std::vector<std::string> definitions;
    option_parser parser;
};

// The name starts after the last slash of either kind and loses one ".exe", in lower case only.
// Thus "siril.exe.exe" keeps its first ".exe", and "x.exe/" has nothing after its slash and gives
// an empty name.
TEST(OptionParser, ProgramNameDropsFoldersAndExe) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\bin\\siril.exe", "siril"}, {"/usr/bin/siril", "siril"}, {"a/b\\c", "c"},
        {"siril.exe.exe", "siril.exe"},  {"siril.EXE", "siril.EXE"},  {"x.exe/", ""}};
    for (const auto& [argument0, name] : cases)
        EXPECT_EQ(option_parser(argument0, "", "").program_name(), name) << argument0;
}

TEST(OptionParser, AcceptedArguments) {
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        // The value extents must have after parsing; a negative one marks a case that must be
        // refused.
        int extents;
    };
    const Case cases[] = {
        {"program only", {}, 1},
        {"attached", {"-n5"}, 5},
        {"separate", {"-n", "5"}, 5},
        {"long with =", {"--extents=5"}, 5},
        {"blanks around a number", {"--extents= 12 "}, 12},
        {"- alone is an argument", {"-b", "-"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.extents < 0) {
            // "-" is taken as the argument, and is not a number.
            EXPECT_FALSE(f.parse(c.arguments));
            EXPECT_EQ(f.err.str(), "siril: Invalid integer argument: \"-\"\n");
            continue;
        }
        EXPECT_TRUE(f.parse(c.arguments));
        EXPECT_EQ(f.extents, c.extents);
        EXPECT_EQ(f.err.str(), "");
    }
}

// A refused command line gives one message, or none when the cause is an operand and no handler is
// set. In the last case "--" ends the options, so -v is an operand too.
TEST(OptionParser, Errors) {
    struct Case {
        std::vector<const char*> arguments;
        const char* message;
    };
    // In "-vxq" the v is accepted and the message shows what is left from the first unknown
    // letter, "-xq". A separate argument is taken after -n but not after --extents, which needs
    // "=" by default, and "-v" is not taken as the argument of -n because it looks like an option.
    const Case cases[] = {
        {{"-x"}, "siril: Unrecognised option: -x\n"},
        {{"-vxq"}, "siril: Unrecognised option: -xq\n"},
        {{"--frobnicate"}, "siril: Unrecognised option: --frobnicate\n"},
        {{"--frob=1"}, "siril: Unrecognised option: --frob\n"},
        {{"-n", "12a"}, "siril: Invalid integer argument: \"12a\"\n"},
        {{"-n0x10"}, "siril: Invalid integer argument: \"0x10\"\n"},
        {{"--extents="}, "siril: Invalid integer argument: \"\"\n"},
        {{"-n"}, "siril: Option -n requires an argument.\n"},
        {{"-n", "-v"}, "siril: Option -n requires an argument.\n"},
        {{"--extents"}, "siril: Option --extents requires an argument.\n"},
        {{"--extents", "5"}, "siril: Option --extents requires an argument.\n"},
        {{"--verbose=1"}, "siril: Option --verbose does not take an argument.\n"},
        {{"operand"}, ""},
        {{"--", "-v"}, ""},
    };
    for (const Case& c : cases) {
        // A new Fixture for each case keeps values and messages of one case out of the next.
        Fixture f;
        EXPECT_FALSE(f.parse(c.arguments)) << c.message;
        EXPECT_EQ(f.err.str(), c.message);
    }
}

TEST(OptionParser, BooleanStringAndListOptions) {
    Fixture f;
    // Letters without arguments may share one dash, as in -iv. Only the first "=" of
    // "--define=a=b" ends the name, so the value is "a=b", and each further definition is added to
    // the list.
    EXPECT_TRUE(f.parse({"-iv", "-P", "--define=a=b", "-Dc=d"}));
    EXPECT_TRUE(f.interactive);
    EXPECT_TRUE(f.verbose);
    EXPECT_EQ(f.prove, "__first__");
    EXPECT_EQ(f.definitions, (std::vector<std::string>{"a=b", "c=d"}));

    const std::pair<std::vector<const char*>, const char*> proves[] = {
        {{"--prove"}, "__first__"},
        {{"-Pfoo"}, "foo"},
        {{"--prove=foo"}, "foo"},
        {{"-P", "foo"}, "__first__"}};
    for (const auto& [arguments, expected] : proves) {
        Fixture g;
        // "-P foo": the optional argument must be attached, so foo is an operand.
        EXPECT_EQ(g.parse(arguments),
                  std::string(expected) != "__first__" || arguments.size() == 1);
        // prove is set even in the refused case: -P has been handled by the time the operand foo
        // makes parse return false.
        EXPECT_EQ(g.prove, expected);
    }
}

TEST(OptionParser, OperandsGoToTheHandler) {
    Fixture f;
    std::vector<std::string> operands;
    f.parser.set_operand_handler(std::make_unique<strings_opt>('\0', "", "", "", operands));
    // Options and operands may be mixed: -v still counts after "a". A lone "-" is an operand, "--"
    // itself is dropped, and what follows it goes to the handler, so -i leaves interactive false.
    EXPECT_TRUE(f.parse({"a", "-v", "-", "--", "-i", "b"}));
    EXPECT_EQ(operands, (std::vector<std::string>{"a", "-", "-i", "b"}));
    EXPECT_TRUE(f.verbose);
    EXPECT_FALSE(f.interactive);
}

TEST(OptionParser, LongArgumentMayFollowWhenSwitchedOn) {
    Fixture f;
    // Without this switch "--extents 7" is refused, as the Errors test shows. Even with it, an
    // argument that looks like an option, such as -v, is not taken as the value.
    f.parser.set_long_argument_may_follow(true);
    EXPECT_TRUE(f.parse({"--extents", "7"}));
    EXPECT_EQ(f.extents, 7);
    Fixture g;
    g.parser.set_long_argument_may_follow(true);
    EXPECT_FALSE(g.parse({"--extents", "-v"}));
    EXPECT_EQ(g.err.str(), "siril: Option --extents requires an argument.\n");
}

TEST(OptionParser, BaseOptionReportsABug) {
    Fixture f;
    // A plain option has no variable to set. The parser finds it by its letter, and the base
    // class's own processing writes the message and makes parse fail.
    f.parser.add(std::make_unique<option>('z', "zed", "Nothing"));
    EXPECT_FALSE(f.parse({"-z"}));
    EXPECT_EQ(f.err.str(), "siril: Unprocessed argument.  This is a bug in the program.\n");
}

TEST(OptionParser, UsageText) {
    Fixture f;
    f.parser.usage();
    EXPECT_EQ(f.err.str(), "Usage: siril OPTIONS\nType `siril --help' for more information.\n");
    // Each line of the usage text is another way to call the program: the first follows "Usage:",
    // the later ones "or:". Usage goes to the error stream, while help goes to the output stream.
    option_parser two("prog", "", "A\nB C");
    std::ostringstream out, err;
    two.set_streams(out, err);
    two.usage();
    EXPECT_EQ(err.str(),
              "Usage: prog A\n  or:  prog B C\nType `prog --help' for more information.\n");
}

TEST(OptionParser, HelpText) {
    Fixture f;
    f.parser.add(std::make_unique<help_opt>());
    f.parser.add(std::make_unique<boolean_opt>('\0', "classic", "Run in classic compatible mode",
                                               f.verbose));
    f.parser.help();
    // Descriptions start after 25 characters. "  -D, --define=NAME=VALUE" fills all 25, so the one
    // blank that must follow moves its description a place to the right. The --prove line has 73
    // characters, and "specified)" would take it to 84, so that word is wrapped and indented to
    // the same column.
    EXPECT_EQ(f.out.str(),
              "siril -- proves touches.\n"
              "\n"
              "Usage: siril OPTIONS\n"
              "\n"
              "  -b, --bells=BELLS      The default number of bells.\n"
              "  -n, --extents=NUM      The number of extents required.\n"
              "  -i, --interactive      Run in interactive mode\n"
              "  -v, --verbose          Run in verbose mode\n"
              "  -P, --prove[=SYMBOL]   Proves a particular symbol (or the first if none\n"
              "                         specified)\n"
              "  -D, --define=NAME=VALUE Define a particular symbol\n"
              "  -?, --help             Print this help message\n"
              "  --classic              Run in classic compatible mode\n"
              "\n"
              "Required or optional arguments to long options are also required or\n"
              "optional arguments to the corresponding short options.\n"
              "\n");
}

TEST(OptionParser, HelpColumnsAndWrapping) {
    std::ostringstream out, err;
    bool flag = false;
    // The first line of output has 77 characters, and the next word would make it 80. The text
    // after \v is printed below the options, with the \v itself still in front.
    option_parser p("prog",
                    "A leading text that is long enough to be wrapped at the seventy-eighth "
                    "column of the help.\vTrailing words.",
                    "ARGS");
    p.set_streams(out, err);
    // Ends at column 24: one blank before the description.
    p.add(std::make_unique<boolean_opt>('a', "abcdefghijklmnop", "Twenty four", flag));
    // Beyond column 30: the description starts on the next line.
    std::string text;
    p.add(std::make_unique<string_opt>('\0', "a-long-option-name", "Beyond thirty", "ARGUMENT",
                                       text));
    // No description: nothing after the names.
    p.add(std::make_unique<boolean_opt>('c', "", "", flag));
    // Not listed: no letter, no name.
    p.add(std::make_unique<boolean_opt>('\x01', "", "Hidden", flag));
    p.help();
    EXPECT_EQ(out.str(),
              "A leading text that is long enough to be wrapped at the seventy-eighth column\n"
              "of the help.\n"
              "\n"
              "Usage: prog ARGS\n"
              "\n"
              "  -a, --abcdefghijklmnop Twenty four\n"
              "  --a-long-option-name=ARGUMENT\n"
              "                         Beyond thirty\n"
              "  -c\n"
              "\n"
              "Required or optional arguments to long options are also required or\n"
              "optional arguments to the corresponding short options.\n"
              "\vTrailing words.\n"
              "\n");
}

TEST(LexicalCast, WholeTextMustBeANumber) {
    EXPECT_EQ(ringing::lexical_cast<int>("12"), 12);
    EXPECT_EQ(ringing::lexical_cast<int>("  12 \n"), 12);
    EXPECT_EQ(ringing::lexical_cast<int>("-3"), -3);
    // Blanks around a number are allowed, but anything else left over is refused, as is text
    // without digits. The last value does not fit in a 32-bit int and throws instead of being cut
    // down.
    for (const char* bad : {"12a", "0x10", "", " ", "a12", "99999999999"})
        EXPECT_THROW(ringing::lexical_cast<int>(bad), ringing::bad_lexical_cast) << bad;
    EXPECT_STREQ(ringing::bad_lexical_cast().what(),
                 "bad cast: source type value could not be interpreted as target");
}

TEST(OptionParserDeathTest, HelpAndVersionEndTheProcess) {
    // --version ends the process, so the block runs in a child process of the test, which must
    // exit with status 0.
    EXPECT_EXIT(
        {
            Fixture f;
            f.parser.add(std::make_unique<version_opt>());
            f.parser.set_streams(std::cout, std::cerr);
            f.parse({"--version"});
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
