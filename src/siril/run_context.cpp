/*
 * Keeps a run's settings and symbols, and answers lookups in two layers: the context's own symbols
 * first, then those of the prototype it was copied from. Definitions go only into the context's
 * own layer, so the prototype stays unchanged. The first definition of a new name also gives
 * "__first__" its expression, unless that is already defined.
 */
#include "siril/run_context.h"

#include <ostream>

#include "siril/siril_error.h"

namespace {

const std::string kFirst = "__first__";

}  // namespace

run_context::run_context(siril_output out, const siril_settings& settings)
    : settings_(settings), out_(out) {
    // A number of bells given without a rounds row starts from rounds on those bells, as
    // a bells statement would; left empty, no touch could ever come round.
    if (settings_.bells > 0 && settings_.rounds.empty())
        settings_.rounds = ringing::row(settings_.bells);
}

// Copying a copy takes over its own symbols and points straight at the prototype it reads from, so
// a lookup never searches more than two maps.
run_context::run_context(const run_context& prototype, siril_output out)
    : settings_(prototype.settings_),
      out_(out),
      symbols_(prototype.prototype_symbols_ ? prototype.symbols_ : symbol_map{}),
      prototype_symbols_(prototype.prototype_symbols_ ? prototype.prototype_symbols_
                                                      : &prototype.symbols_),
      first_defined_(prototype.first_defined_),
      usage_(prototype.usage_),
      report_(prototype.report_) {}

int run_context::set_bells(int n) {
    ringing::row& rounds = settings_.rounds;
    if (rounds.bells() < n) {
        rounds *= ringing::row(n);
    } else {
        // An equal number of bells also lands here: with rounds 654321, set_bells(6) warns and
        // leaves 123456.
        if (!rounds.is_rounds()) out_ << "Warning: Rounds reset";
        rounds = ringing::row(n);
    }
    const int previous = settings_.bells;
    settings_.bells = n;
    return previous;
}

ringing::row run_context::set_rounds(const ringing::row& r) {
    ringing::row previous = settings_.rounds;
    settings_.rounds = r;
    return previous;
}

bool run_context::set_verbose(bool on) {
    const bool previous = settings_.verbose;
    settings_.verbose = on;
    return previous;
}

bool run_context::set_interactive(bool on) {
    const bool previous = settings_.interactive;
    settings_.interactive = on;
    return previous;
}

expression run_context::lookup(const std::string& name) const {
    const expression* found = find(name);
    if (!found) throw siril_error("Unknown symbol: " + name);
    return *found;
}

const run_context::symbol_map::value_type* run_context::entry(const std::string& name) const {
    if (const auto it = symbols_.find(name); it != symbols_.end()) return &*it;
    if (prototype_symbols_)
        if (const auto it = prototype_symbols_->find(name); it != prototype_symbols_->end())
            return &*it;
    return nullptr;
}

const expression* run_context::find(const std::string& name) const {
    const auto* found = entry(name);
    return found ? &found->second : nullptr;
}

std::pair<const std::string*, const expression*> run_context::find_named(
    const std::string& name) const {
    const auto* found = entry(name);
    if (!found) return {nullptr, nullptr};
    return {&found->first, &found->second};
}

void run_context::add_first(const expression& value) {
    if (first_defined_) return;
    // When define has just stored "__first__" itself, try_emplace leaves that value in place.
    symbols_.try_emplace(kFirst, value);
    first_defined_ = true;
}

bool run_context::define(const definition& d) {
    // Must come before the insertion, after which the name would always be found.
    const bool existed = entry(d.name) != nullptr;
    symbols_.insert_or_assign(d.name, d.value);
    if (!existed) add_first(d.value);
    return existed;
}

bool run_context::define_default(const definition& d) {
    // A name held with an empty expression counts as undefined here and is overwritten.
    if (const auto* found = entry(d.name); found && !found->second.isnop()) return false;
    symbols_.insert_or_assign(d.name, d.value);
    add_first(d.value);
    return true;
}

void run_context::undefine(const std::string& name) {
    // A name the prototype defines cannot be hidden by leaving it out here: the symbols
    // are taken up whole first.
    if (prototype_symbols_ && prototype_symbols_->contains(name)) {
        // Names this context has redefined are skipped, so its own values win over the
        // prototype's. The pointer is then cleared, or entry would still find the erased name
        // there.
        for (const auto& [held, value] : *prototype_symbols_) symbols_.try_emplace(held, value);
        prototype_symbols_ = nullptr;
    }
    symbols_.erase(name);
    // The next new name to be defined then supplies "__first__" again.
    if (name == kFirst) first_defined_ = false;
}
