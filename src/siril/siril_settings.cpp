/*
 * Turns an argument list into the settings of a run and refuses values that are out of range or do
 * not fit together. read_siril_settings resets the settings, declares options bound to them, lets
 * the parser fill them in, then checks the result and converts the memory limit to bytes. The
 * option classes here read a row, which may fail, and switch several settings at once. The
 * constructor takes the same path with the standard streams and turns a refusal into an exception.
 */
#include "siril/siril_settings.h"

#include <iostream>

#include "siril/options.h"
#include "siril/siril_options.h"

namespace {

constexpr int kMaxOptionBells = 32;

}  // namespace

row_opt::row_opt(char letter, std::string name, std::string description, std::string argument_name,
                 ringing::row& target)
    : option(letter, std::move(name), std::move(description), std::move(argument_name),
             required_argument),
      target_(target) {}

bool row_opt::process(const std::string& argument, const option_parser& parser) const {
    try {
        // The row is built before it is assigned, so text that is no row leaves the target as it
        // was.
        target_ = ringing::row(argument);
    } catch (const std::exception& e) {
        parser.error("Invalid row '" + argument + "': " + e.what());
        return false;
    }
    return true;
}

classic_opt::classic_opt(char letter, std::string name, std::string description,
                         siril_settings& target)
    : option(letter, std::move(name), std::move(description)), target_(target) {}

bool classic_opt::process(const std::string&, const option_parser&) const {
    set_classic_mode(target_);
    return true;
}

// This overwrites the symbol to prove, so between it and an option that names a symbol, the one
// processed later decides.
void set_classic_mode(siril_settings& settings) {
    settings.classic = true;
    settings.case_insensitive = true;
    settings.prove_symbol = "__first__";
}

bool check_settings(const siril_settings& s, const option_parser& parser) {
    // 0 means not set and passes. Otherwise 3 to 32 pass, while 2 and 33 are refused.
    if (s.bells != 0 && (s.bells < 3 || s.bells > kMaxOptionBells)) {
        parser.error("The number of bells must be between 3 and " +
                     std::to_string(kMaxOptionBells) + " (inclusive)");
        return false;
    }
    if (s.extents < 1) {
        parser.error("The number of extents must be at least one");
        return false;
    }
    // Has to come before the comparison of sizes below: with bells still 0, a given rounds would
    // be reported there as being on the wrong number of bells.
    if (s.bells == 0 && !s.rounds.empty()) {
        parser.error("Must specify the number of bells if rounds is used");
        return false;
    }
    // -1 stands for not given, so 0 and anything below -1 are refused and 1 is the smallest real
    // limit.
    if (s.row_memory_mib == 0 || s.row_memory_mib < -1) {
        parser.error("The memory for the rows of a proof must be at least 1 MiB");
        return false;
    }
    if (!s.rounds.empty() && s.rounds.bells() != s.bells) {
        parser.error("Rounds is on the wrong number of bells");
        return false;
    }
    return true;
}

// The options write into s while the arguments are parsed, so s must stay in place for as long as
// the parser is used.
void add_siril_options(option_parser& parser, siril_settings& s) {
    parser.add(std::make_unique<help_opt>());
    parser.add(std::make_unique<version_opt>());
    parser.add(std::make_unique<integer_opt>('b', "bells", "The default number of bells.", "BELLS",
                                             s.bells));
    parser.add(std::make_unique<integer_opt>('n', "extents", "The number of extents required.",
                                             "NUM", s.extents));
    parser.add(std::make_unique<row_opt>('r', "rounds", "The starting 'rounds'.", "ROW", s.rounds));
    parser.add(std::make_unique<boolean_opt>('i', "interactive", "Run in interactive mode",
                                             s.interactive));
    parser.add(std::make_unique<boolean_opt>('v', "verbose", "Run in verbose mode", s.verbose));
    parser.add(std::make_unique<boolean_opt>(
        'E', "everyrow-only", "Only print output from the everyrow symbol", s.everyrow_only));
    parser.add(std::make_unique<boolean_opt>('I', "case-insensitive", "Run case insensitively ",
                                             s.case_insensitive));
    parser.add(std::make_unique<string_opt>(
        'P', "prove", "Proves a particular symbol (or the first if none specified)", "SYMBOL",
        s.prove_symbol, "__first__"));
    parser.add(std::make_unique<strings_opt>('D', "define", "Define a particular symbol",
                                             "NAME=VALUE", s.definitions));
    parser.add(std::make_unique<strings_opt>('m', "module", "Import the given module", "MODULE",
                                             s.modules));
    parser.add(std::make_unique<integer_opt>('M', "memory",
                                             "The most MiB the rows of one proof may take (1024)",
                                             "MIB", s.row_memory_mib));
    parser.add(std::make_unique<classic_opt>('\0', "classic", "Run in classic compatible mode", s));
}

bool read_siril_settings(siril_settings& s, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err, std::unique_ptr<option> operand_handler) {
    // The reset on the next line would wipe the limits the caller had set, so they are carried
    // across it.
    const run_limits limits = s.limits;
    s = siril_settings();
    s.limits = limits;
    option_parser parser(argc > 0 && argv[0] ? argv[0] : "siril", "siril -- proves touches.",
                         "OPTIONS");
    parser.set_streams(out, err);
    // Comes after the reset, which would undo it, and before the parsing, so that options given
    // act on top of the classic settings.
    if (parser.program_name() == "csiril" || parser.program_name() == "classicsiril")
        set_classic_mode(s);
    add_siril_options(parser, s);
    if (operand_handler) parser.set_operand_handler(std::move(operand_handler));
    if (!parser.parse(argc, argv)) {
        parser.usage();
        return false;
    }
    // The values are checked only once the whole list is read, because rounds and the number of
    // bells may be given in either order.
    if (!check_settings(s, parser)) return false;
    // The value is widened to 64 bits before the shift: 1 gives 1048576 bytes, and 2048 gives
    // 2147483648, which a 32-bit int cannot hold. When no memory is given, the limit carried over
    // above stays.
    if (s.row_memory_mib > 0) s.limits.max_row_bytes = std::uint64_t(s.row_memory_mib) << 20;
    return true;
}

siril_settings::siril_settings(int argc, const char* const* argv) {
    if (!read_siril_settings(*this, argc, argv, std::cout, std::cerr)) throw invalid();
}
