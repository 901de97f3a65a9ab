#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>

#include "ringing/row.h"
#include "siril/expression.h"
#include "siril/proof_report.h"
#include "siril/siril_settings.h"

// Everything that lasts for one run of the interpreter: settings, output stream and the
// global symbols.
class run_context {
public:
    run_context(std::ostream& out, const siril_settings& settings);
    // A copy of a context (its settings, symbols and what it has used) writing to out: a
    // run starts from a prototype that has read the default definitions once.
    run_context(const run_context& prototype, std::ostream& out);

    siril_settings& settings() { return settings_; }
    const siril_settings& settings() const { return settings_; }
    std::ostream& output() { return out_; }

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
    void add_first(const expression& value);

    siril_settings settings_;
    std::ostream& out_;
    // Held apart from one another, so that what find_named answers stays put as more are
    // defined.
    std::unordered_map<std::string, expression> symbols_;
    // Whether "__first__" is known to be defined, so that each definition need not look.
    bool first_defined_ = false;
    run_usage usage_;
    proof_report report_;
};
