#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ringing/row.h"
#include "siril/run_limits.h"

class option;
class option_parser;

// The settings of one run: filled from an argument list, then copied by the parsers and
// the run context.
struct siril_settings {
    class invalid : public std::runtime_error {
    public:
        invalid() : std::runtime_error("Invalid options") {}
    };

    int bells = 0;  // 0: not set
    int extents = 1;
    bool interactive = false;
    bool verbose = false;
    bool case_insensitive = false;
    bool classic = false;
    bool everyrow_only = false;
    std::vector<std::string> modules;
    std::vector<std::string> definitions;
    std::string prove_symbol;
    ringing::row rounds;
    int row_memory_mib = -1;  // --memory; -1: not given
    run_limits limits;

    siril_settings() = default;
    // Reads the options, as read_siril_settings does, writing to the standard streams;
    // throws invalid when they are not accepted.
    siril_settings(int argc, const char* const* argv);
};

void set_classic_mode(siril_settings& settings);

// Reports the first setting out of range through the parser; false then.
bool check_settings(const siril_settings& settings, const option_parser& parser);

// Declares the interpreter's options, bound to the settings, after help and version.
void add_siril_options(option_parser& parser, siril_settings& settings);

// Fills the settings from an argument list whose first element is the program. A bad
// option writes its message and the usage text, a failed check its message; either way
// the answer is false and the caller decides how to end. Operands go to the handler given,
// or fail the parse without one.
bool read_siril_settings(siril_settings& settings, int argc, const char* const* argv,
                         std::ostream& out, std::ostream& err,
                         std::unique_ptr<option> operand_handler = nullptr);
