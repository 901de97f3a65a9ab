#include "siril/siril_driver.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "siril/deep_stack.h"
#include "siril/msparser.h"
#include "siril/parser.h"
#include "siril/proof.h"
#include "siril/run_context.h"
#include "siril/scope_exit.h"
#include "siril/siril_error.h"
#include "siril/siril_settings.h"
#include "siril/statements.h"

std::string default_definitions(bool everyrow_only) {
    std::string text =
        "true     = \"# rows ending in @\", \"Touch is true\"\n"
        "notround = \"# rows ending in @\", \"Is this OK?\"\n"
        "false    = \"# rows ending in @\", \"Touch is false in $ rows\"\n"
        "conflict = \"# rows ending in @\", \"Touch not completed due to false row$$\"\n"
        "rounds   = \n"
        "start    = \n"
        "finish   = \n"
        "abort    = \n";
    text += everyrow_only ? "everyrow = \"@\"\n" : "everyrow = \n";
    return text;
}

std::unique_ptr<std::istream> open_module(const std::string& name) {
    for (const char* suffix : {"", ".siril", ".sir"}) {
        auto file = open_source_file(name + suffix);
        if (file) return file;
    }
    return nullptr;
}

namespace {

void run_text(run_context& context, const siril_settings& settings, const std::string& text) {
    std::istringstream in(text);
    const std::shared_ptr<parser> source = make_default_parser(in, settings);
    run_statements(context, *source);
}

}  // namespace

void load_defaults(run_context& context, const siril_settings& settings) {
    {
        const bool interactive = context.set_interactive(false);
        const bool verbose = context.set_verbose(false);
        const scope_exit restore([&] {
            context.set_interactive(interactive);
            context.set_verbose(verbose);
        });
        run_text(context, settings, default_definitions(settings.everyrow_only));
        for (const std::string& name : settings.modules) {
            const std::unique_ptr<std::istream> module = open_module(name);
            if (!module) throw siril_error("Unable to find module: " + name);
            const std::shared_ptr<parser> source = make_default_parser(*module, settings);
            run_statements(context, *source);
        }
        for (const std::string& text : settings.definitions) run_text(context, settings, text);
    }
    context.undefine("__first__");
}

void prove_named_symbol(run_context& context, const siril_settings& settings) {
    try {
        prove_symbol(context, settings.prove_symbol);
    } catch (const std::exception& e) {
        throw siril_error(e.what(), "proving " + settings.prove_symbol);
    }
}

namespace {

// Where no deep stack can be had, symbols may nest only as deep as a thread's usual stack
// (1 MiB on some systems) holds.
constexpr int kShallowStackDepth = 6000;

siril_settings with_prove_symbol_case(const siril_settings& given) {
    siril_settings settings = given;
    if (settings.case_insensitive)
        for (char& c : settings.prove_symbol)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return settings;
}

// Runs the program in a context that holds the default definitions already.
void run_program(run_context& context, parser& source, const siril_settings& settings,
                 proof_report* report) {
    const int statements = run_statements(context, source);
    if (statements > 0 && !settings.prove_symbol.empty()) prove_named_symbol(context, settings);
    if (report) *report = context.report();
}

void run_siril_here(std::istream& in, std::ostream& out, const siril_settings& given,
                    proof_report* report) {
    const siril_settings settings = with_prove_symbol_case(given);
    run_context context(out, settings);
    try {
        load_defaults(context, settings);
    } catch (ProofError& error) {
        // Places in the default definitions and modules are none in the figures.
        error.clearPlace();
        throw;
    }
    run_program(context, *make_default_parser(in, settings), settings, report);
}

// The settings of a program run with no options and a context that has read the default
// definitions with them, made once for the process and then only read: each run of a
// SIRIL composition copies the context instead of reading the definitions again.
struct default_run {
    siril_settings settings;
    std::unique_ptr<run_context> prototype;
};

const default_run& default_run_once() {
    static const default_run made = [] {
        const char* const arguments[] = {"siril"};
        default_run run;
        run.settings = with_prove_symbol_case(siril_settings(1, arguments));
        static std::ostream nowhere(nullptr);  // loading the definitions writes nothing
        run.prototype = std::make_unique<run_context>(nowhere, run.settings);
        load_defaults(*run.prototype, run.settings);
        return run;
    }();
    return made;
}

}  // namespace

void run_siril(std::istream& in, std::ostream& out, const siril_settings& settings,
               proof_report* report) {
    if (run_on_deep_stack([&] { run_siril_here(in, out, settings, report); })) return;
    siril_settings shallow = settings;
    shallow.limits.max_depth = std::min(shallow.limits.max_depth, kShallowStackDepth);
    run_siril_here(in, out, shallow, report);
}

namespace {

// A run with the settings of a program run with no options, over a source (a stream or
// a text held whole). Its parser lives where the run does, not on the heap.
template <typename Source>
void run_with_defaults(Source& source, siril_output out, proof_report* report,
                       std::stop_token stop) {
    const default_run& defaults = default_run_once();
    const auto run = [&](const siril_settings& settings) {
        run_context context(*defaults.prototype, out);
        context.settings().limits = settings.limits;
        context.settings().limits.stop = stop;
        msparser program(source, settings);
        run_program(context, program, settings, report);
    };
    if (run_on_deep_stack([&] { run(defaults.settings); })) return;
    siril_settings shallow = defaults.settings;
    shallow.limits.max_depth = std::min(shallow.limits.max_depth, kShallowStackDepth);
    run(shallow);
}

}  // namespace

void run_siril(std::istream& in, std::ostream& out, proof_report* report, std::stop_token stop) {
    run_with_defaults(in, out, report, std::move(stop));
}

void run_siril(std::string_view text, std::string& out, proof_report* report,
               std::stop_token stop) {
    run_with_defaults(text, out, report, std::move(stop));
}

void run_siril(std::istream& in, std::ostream& out, const run_limits& limits) {
    const char* const arguments[] = {"siril"};
    siril_settings settings(1, arguments);
    settings.limits = limits;
    run_siril(in, out, settings);
}
