#include "siril/statements.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "output/read_limit.h"
#include "siril/parser.h"
#include "siril/run_context.h"
#include "siril/scope_exit.h"
#include "siril/siril_error.h"

namespace {

// Files that import one another without end would otherwise exhaust the stack.
constexpr int kMaxImportDepth = 64;

}  // namespace

statement::impl::~impl() = default;

std::unique_ptr<std::istream> open_source_file(const std::string& path) {
    // A folder opens as a stream on some systems but reads as nothing; it is no source.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return nullptr;
    std::ifstream file(path);
    if (!file) return nullptr;
    // Read whole and up to the input limit, so that a device such as /dev/zero cannot
    // fill the memory, and a file that fails on the way is no silently shorter source.
    const auto unreadable = [&path](const std::string& reason) {
        return siril_error("Unable to read " + path + ": " + reason);
    };
    if (isKnownTooLarge(path)) throw unreadable(kInputTooLarge);
    std::string text;
    if (auto reason = readWholeStream(file, text)) throw unreadable(*reason);
    return std::make_unique<std::istringstream>(std::move(text));
}

int run_statements(run_context& context, parser& source) {
    int count = 0;
    for (statement s = source.parse(); !s.isnull(); s = source.parse()) {
        try {
            s.execute(context);
        } catch (ProofError& error) {
            if (!error.place())
                if (const auto place = source.statement_place())
                    error.setPlace(place->at, place->span);
            throw;
        }
        ++count;
    }
    return count;
}

void definition_stmt::execute(run_context& context) const {
    const bool existed = context.define(defn_);
    if (!context.verbose()) return;
    const bool empty = defn_.value.isnop();
    siril_output& out = context.output();
    if (!existed && !empty)
        out << "Definition of '" << defn_.name << "' added.\n";
    else if (existed && empty)
        out << "Definition of '" << defn_.name << "' cleared.\n";
    else if (existed)
        out << "Redefinition of '" << defn_.name << "'.\n";
}

void default_defn_stmt::execute(run_context& context) const {
    const bool made = context.define_default(defn_);
    if (made && context.verbose() && !defn_.value.isnop())
        context.output() << "Definition of '" << defn_.name << "' added.\n";
}

void bells_stmt::execute(run_context& context) const {
    context.set_bells(bells_);
    if (context.verbose()) context.output() << "Set bells to " << bells_ << '\n';
}

void extents_stmt::execute(run_context& context) const {
    context.set_extents(extents_);
    if (context.verbose()) context.output() << "Set extents to " << extents_ << '\n';
}

void rounds_stmt::execute(run_context& context) const {
    context.set_rounds(rounds_);
    if (context.verbose()) context.output() << "Set rounds to " << rounds_.text() << '\n';
}

void import_stmt::execute(run_context& context) const {
    const bool interactive = context.interactive();
    const bool verbose = context.verbose();
    const int bells = context.bells();
    const std::unique_ptr<std::istream> file = open_source_file(name_);
    if (!file) throw siril_error("Unable to load resource: " + name_);
    run_usage& usage = context.usage();
    if (usage.imports >= kMaxImportDepth)
        throw siril_error("Imports nested too deeply at " + name_);

    // The parser reads the settings as they stand now, so the file starts with the number
    // of bells in force; it must not see later changes made while it runs.
    const siril_settings settings = context.settings();
    {
        ++usage.imports;
        context.set_interactive(false);
        context.set_verbose(false);
        const scope_exit restore([&] {
            --usage.imports;
            if (bells > 0) context.set_bells(bells);
            context.set_interactive(interactive);
            context.set_verbose(verbose);
        });
        const std::shared_ptr<parser> source = make_default_parser(*file, settings);
        try {
            run_statements(context, *source);
        } catch (ProofError& error) {
            // A place in the imported file is none in the figures: the import is the place.
            error.clearPlace();
            throw;
        }
    }
    if (verbose) context.output() << "Resource \"" << name_ << "\" loaded\n";
}
