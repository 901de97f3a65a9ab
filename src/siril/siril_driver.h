#pragma once

#include <iosfwd>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

struct siril_settings;
struct run_limits;
struct proof_report;
class run_context;

// The file of a module: the name as given, or with ".siril" or ".sir" added; null when none
// of them opens. One that opens but cannot be read whole is an error (open_source_file).
std::unique_ptr<std::istream> open_module(const std::string& name);

// Runs the built-in default definitions, then the settings' modules and definitions, with
// the interactive and verbose flags off; the next definition becomes "__first__".
void load_defaults(run_context& context, const siril_settings& settings);

// Proves the settings' symbol; a failure is thrown as a siril_error that names the symbol,
// shown as "Error proving NAME: MESSAGE".
void prove_named_symbol(run_context& context, const siril_settings& settings);

// Runs a whole SIRIL program with the settings, writing everything it writes to `out` and,
// given a report, what its prove statements found. Interpreter errors are thrown as
// siril_error (siril/siril_error.h), the errors of rows and changes as the ringing
// library's standard exceptions.
void run_siril(std::istream& in, std::ostream& out, const siril_settings& settings,
               proof_report* report = nullptr);

// The same with the settings of a program run with no options; a stop requested ends the
// run with a ProofStopped error.
void run_siril(std::istream& in, std::ostream& out, proof_report* report = nullptr,
               std::stop_token stop = {});
// The same over a program held whole in memory, read where it is, appending what it
// writes to `out`: no stream is set up.
void run_siril(std::string_view text, std::string& out, proof_report* report = nullptr,
               std::stop_token stop = {});
void run_siril(std::istream& in, std::ostream& out, const run_limits& limits);

// The built-in default definitions text.
std::string default_definitions(bool everyrow_only);
