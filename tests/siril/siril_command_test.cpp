/*
 * Runs the siril command through runVelmora, with arguments and text for standard input, and
 * compares exit status, standard output and standard error. The tests go from where the script is
 * read, through the options, to failures and the help text. Script and usage errors give status 1,
 * an input file that cannot be read gives 2.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using testing_support::runVelmora;

TEST(VelmoraSiril, RunsAFileOrStandardInput) {
    testing_support::TempDir dir;
    const std::string path = dir.file("plain.siril");
    testing_support::writeFile(path, "6 bells\nprove 5 (&-1-1-1, +2)\n");
    // A named file, "-" and no argument must behave alike. Both sources hold the same script, so
    // one expectation serves all three calls: 11 changes from &-1-1-1 and one from +2 make a lead
    // of 12 rows, and five leads make 60.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"siril", path}, {"siril", "-"}, {"siril"}}) {
        const auto r = runVelmora(arguments, "6 bells\nprove 5 (&-1-1-1, +2)\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "60 rows ending in 123456\nTouch is true\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(VelmoraSiril, Options) {
    // Values may stand apart ("-b", "4") or joined on ("-n2"). The bare -P takes no symbol from
    // the next argument, which is read as the option -D. The touch would ring six rows, but with
    // two extents the third 2143 is one too many and stops it at the fifth; -E keeps the verdict
    // out.
    auto r = runVelmora({"siril", "-b", "4", "-n2", "-E", "-P", "-D", "t = 3 (+x, +x)"}, "y = t\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2143\n1234\n2143\n1234\n2143\n");
    // The proof asked for by --prove comes after the script has been read, so it can name a symbol
    // the script defines.
    r = runVelmora({"siril", "-v", "--prove=touch"}, "4 bells\ntouch = +x, +x\n");
    EXPECT_EQ(r.out,
              "Set bells to 4\nDefinition of 'touch' added.\n2 rows ending in 1234\n"
              "Touch is true\n");
}

TEST(VelmoraSiril, Errors) {
    // The output before the error stays on standard output.
    auto r = runVelmora({"siril"}, "6 bells\nprove +x\nx = (\n");
    // The bracket is still open when the input ends. By then the proof on the line before has run
    // and its result is out.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1 rows ending in 214365\nIs this OK?\n");
    EXPECT_EQ(r.err, "Error: Syntax Error (Unmatched brackets?)\n");
    // A failure in a proof asked for by option names the symbol in its message, unlike an error
    // from the script itself.
    r = runVelmora({"siril", "-Pmissing"}, "6 bells\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error proving missing: Unknown symbol: missing\n");
    r = runVelmora({"siril", "-b", "40"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "siril: The number of bells must be between 3 and 32 (inclusive)\n");
    // Mistakes in the arguments themselves add the usage hint, while the bells value out of range
    // above gets its message alone.
    r = runVelmora({"siril", "--frobnicate"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "siril: Unrecognised option: --frobnicate\nUsage: siril OPTIONS\n"
              "Type `siril --help' for more information.\n");
    r = runVelmora({"siril", "a", "b"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "siril: Only one input file may be given\nUsage: siril OPTIONS\n"
              "Type `siril --help' for more information.\n");
    r = runVelmora({"siril", "/no/such/file.siril"});
    EXPECT_EQ(r.status, 2);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves open the reason that follows the colon.
    EXPECT_EQ(r.err.rfind("velmora: cannot read '/no/such/file.siril': ", 0), 0u) << r.err;
}

TEST(VelmoraSiril, HelpAndVersion) {
    auto r = runVelmora({"siril", "--help"});
    EXPECT_EQ(r.status, 0);
    // Compared character by character, including the space after "insensitively" and the wider -D
    // line, so a change to an option's help has to be made here too.
    EXPECT_EQ(r.out,
              "siril -- proves touches.\n\n"
              "Usage: siril OPTIONS\n\n"
              "  -?, --help             Print this help message\n"
              "  -V, --version          Print the program version\n"
              "  -b, --bells=BELLS      The default number of bells.\n"
              "  -n, --extents=NUM      The number of extents required.\n"
              "  -r, --rounds=ROW       The starting 'rounds'.\n"
              "  -i, --interactive      Run in interactive mode\n"
              "  -v, --verbose          Run in verbose mode\n"
              "  -E, --everyrow-only    Only print output from the everyrow symbol\n"
              "  -I, --case-insensitive Run case insensitively \n"
              "  -P, --prove[=SYMBOL]   Proves a particular symbol (or the first if none\n"
              "                         specified)\n"
              "  -D, --define=NAME=VALUE Define a particular symbol\n"
              "  -m, --module=MODULE    Import the given module\n"
              "  -M, --memory=MIB       The most MiB the rows of one proof may take (1024)\n"
              "  --classic              Run in classic compatible mode\n\n"
              "Required or optional arguments to long options are also required or\n"
              "optional arguments to the corresponding short options.\n\n");
    r = runVelmora({"siril", "-V"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "siril is from Velmora version 1.0.\n");
}

}  // namespace
