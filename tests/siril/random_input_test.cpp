/*
 * Throws generated and awkward scripts at run_siril to see that nothing but an ordinary error
 * comes out of it. Token soup strings whole words together, mutation edits working scripts by the
 * character, and the last test runs a fixed list. All three pass through run_quietly under the
 * limits of small(), and none looks at what a script prints. The random engines start from
 * constant seeds, so a failing run can be repeated with the same build.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "siril/run_limits.h"
#include "siril/siril_driver.h"
#include "siril/siril_settings.h"

namespace {

// Small limits, so that a script that loops ends quickly even under the sanitizers; the
// depth the build allows (run_limits.h), so that deep recursions run as in use.
siril_settings small() {
    siril_settings s;
    s.limits.max_depth = kDefaultMaxDepth;
    s.limits.max_rows = 20000;
    s.limits.max_steps = 200000;
    s.limits.max_output = 1 << 16;
    return s;
}

// Runs a script; it may fail with an interpreter error, but nothing else may escape.
void run_quietly(const std::string& script, const siril_settings& settings) {
    // The two handlers name the types a script error may arrive as. An exception of another type
    // passes through and fails the test, and a crash ends the whole run.
    std::istringstream in(script);
    std::ostringstream out;
    try {
        run_siril(in, out, settings);
    } catch (const std::exception&) {
    } catch (const std::string&) {
    }
}

// Starting points for the mutation test. They are complete scripts, so after a few edits much of
// the text still parses and the damage can reach the prover as well as the parser.
const char* const kSeeds[] = {
    "6 bells\nlead = &-1-1-1\nplain = lead, +2\nbob = lead, +4\nprove 3 (2 plain, bob)\n",
    "7 bells\n2 extents\nhunt = +3.1.7.1.7.1.7.1.7.1.7.1.7\np = hunt, +5.1\nb = hunt, +3.1\n"
    "s = hunt, +3.123\nprove repeat (p, { /1234567/ : break })\n",
    "8 bells\nrounds '21345678'\nx = { /*78/ : \"home\" ; /1*/ && /*8/ : \"@\" ; \"#\\t$\\n\" }\n"
    "everyrow = x\ny ?= x, '12436587'\nprove 4 (+x.18, y), \"$$\"\n",
    "5 bells\nconflict = \"false at #\"\nabort = \"stop\"\nfinish = \"end\"\n"
    "t = (z = +5.1), repeat (z, { /12345/ : break ; /*5/ : (z = +3.1) })\nprove t\n",
    // Every row rings another row: everyrow recurses to the depth limit.
    "6 bells\neveryrow = +2, { /1*/ : \"@\" }\nprove 3 (&-1-1-1, +2)\n",
};

// Whole tokens next to lone quotes, slashes and brackets, so that a script can leave a string, a
// row or a block open.
const char* const kWords[] = {
    "6 bells",  "4 bells",   "33 bells", "2 extents", "rounds '2143'",
    "x",        "y",         "z",        "=",         "?=",
    ",",        "(",         ")",        "{",         "}",
    ";",        ":",         "+x",       "&-1-1-1",   "+2",
    "+x.14",    "'2143'",    "'21'",     "/*4/",      "/1*/",
    "/[12]?*/", "\"@ # $\"", "\"$$\"",   "\"\\\"",    "repeat",
    "break",    "2",         "0",        "*",         "||",
    "&&",       "prove",     "\n",       "end",       "everyrow",
    "conflict", "rounds",    "//",       "/",         "'",
    "\"",       "-",         "!",
};

TEST(SirilRandomInput, TokenSoupNeverCrashes) {
    std::mt19937 random(20240611);
    siril_settings classic = small();
    set_classic_mode(classic);
    const siril_settings normal = small();
    // The standard fixes the numbers of mt19937 but not how this distribution maps them, so
    // another standard library may build other scripts from the same seed.
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    for (int i = 0; i < 3000; ++i) {
        std::string script;
        const int length = 1 + static_cast<int>(random() % 60);
        for (int j = 0; j < length; ++j) {
            script += kWords[word(random)];
            // About one gap in three is a line break, so statements stay a few words long; the
            // word "\n" adds more.
            script += random() % 3 == 0 ? "\n" : " ";
        }
        SCOPED_TRACE(script);
        // Scripts 0, 4, 8 and so on, 750 of the 3000, run in classic mode.
        run_quietly(script, i % 4 == 0 ? classic : normal);
    }
}

TEST(SirilRandomInput, MutatedScriptsNeverCrash) {
    std::mt19937 random(77);
    const siril_settings settings = small();
    // The last two characters are bytes above 127, which are negative where char is signed.
    const std::string alphabet = "0123456789xX-.&+,;:=(){}[]*?/'\"\\@#$ \n\t\rabEeT\x80\xff";
    for (int i = 0; i < 3000; ++i) {
        std::string script = kSeeds[random() % std::size(kSeeds)];
        const int edits = 1 + static_cast<int>(random() % 8);
        // An erase can empty the script, and the remainder by its size on the next line would then
        // divide by zero.
        for (int e = 0; e < edits && !script.empty(); ++e) {
            const std::size_t at = random() % script.size();
            switch (random() % 4) {
                case 0: script.erase(at, 1 + random() % 4); break;
                case 1: script.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                case 2: script[at] = alphabet[random() % alphabet.size()]; break;
                default:
                    // Copies up to 11 characters from one place to another, cut short at the
                    // script's end: ".14" taken from "+x.14" and put at its front gives
                    // ".14+x.14". substr returns a new string, so inserting into the same script
                    // is sound.
                    script.insert(at, script.substr(random() % script.size(), random() % 12));
                    break;
            }
        }
        SCOPED_TRACE(script);
        run_quietly(script, settings);
    }
}

// Inputs that once broke the interpreter.
TEST(SirilRandomInput, KnownHardCases) {
    const siril_settings settings = small();
    for (const char* script :
         {"6 bells\nprove repeat {}\n", "x = {;;;;}\n", "x = ((((\n",
          "4 bells\nx = { x : x }\nprove x\n", "4 bells\nprove 99999999999 +x\n",
          "2 bells\nprove repeat +x\n", "33 bells\nprove '2'\n"})
        run_quietly(script, settings);
}

}  // namespace
