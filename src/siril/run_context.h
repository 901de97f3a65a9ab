#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>

#include "ringing/row.h"
#include "siril/expression.h"
#include "siril/proof_report.h"
#include "siril/siril_output.h"
#include "siril/siril_settings.h"

// Everything that lasts for one run of the interpreter: settings, output stream and the
// global symbols.
class run_context {
public:
    run_context(siril_output out, const siril_settings& settings);
    // A copy of a context (its settings, symbols and what it has used) writing to out: a
    // run starts from a prototype that has read the default definitions once. The copy
    // reads the prototype's symbols where they are, so the prototype must outlive it and
    // must not change while it lives.
    run_context(const run_context& prototype, siril_output out);

    siril_settings& settings() { return settings_; }
    const siril_settings& settings() const { return settings_; }
    siril_output& output() { return out_; }

    int bells() const { return settings_.bells; }
    // Fits the rounds row to the new number of bells; answers the previous number.
    int set_bells(int n);
    void set_extents(int n) { settings_.extents = n; }
    ringing::row rounds() const { return settings_.rounds; }
    ringing::row set_rounds(const ringing::row& r);

    bool verbose() const { return settings_.verbose; }
    bool interactive() const { return settings_.interactive; }
    bool set_verbose(bool on);
    bool set_interactive(bool on);

    // Throws "Unknown symbol: " for a name not defined.
    expression lookup(const std::string& name) const;
    // Null for a name not defined.
    const expression* find(const std::string& name) const;
    // The name as the symbols hold it, and its expression; nulls for a name not defined.
    std::pair<const std::string*, const expression*> find_named(const std::string& name) const;
    // True when the name was already defined.
    bool define(const definition& d);
    // Leaves a name with a non-empty expression alone; true when the definition was made.
    bool define_default(const definition& d);
    void undefine(const std::string& name);

    run_usage& usage() { return usage_; }
    proof_report& report() { return report_; }
    const proof_report& report() const { return report_; }
    const run_limits& limits() const { return settings_.limits; }

private:
    using symbol_map = std::unordered_map<std::string, expression>;

    void add_first(const expression& value);
    // The symbol's entry, here or in the prototype's symbols; null for a name not defined.
    const symbol_map::value_type* entry(const std::string& name) const;

    siril_settings settings_;
    siril_output out_;
    // Held apart from one another, so that what find_named answers stays put as more are
    // defined. A copy of a prototype holds only what it defines itself, and reads the
    // rest from `prototype_symbols_`: a definition here hides the prototype's.
    symbol_map symbols_;
    const symbol_map* prototype_symbols_ = nullptr;
    // Whether "__first__" is known to be defined, so that each definition need not look.
    bool first_defined_ = false;
    run_usage usage_;
    proof_report report_;
};
