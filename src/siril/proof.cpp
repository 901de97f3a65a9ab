#include "siril/proof.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>

#include "siril/expression_nodes.h"
#include "siril/name_hash.h"
#include "siril/run_context.h"
#include "siril/scope_exit.h"
#include "siril/siril_error.h"

namespace {

const std::string kSpecialNames[] = {"everyrow", "rounds", "conflict"};

// Names are short: compared in place, without a call.
bool same_text(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The globals the proofs of a thread have found, each entry marked with the proof that
// found it, so that a new proof starts with none without clearing them.
struct global_seen {
    const std::string* name = nullptr;  // as the context's symbols hold it
    const expression* value = nullptr;
    std::uint64_t mark = 0;
};
constexpr std::size_t kGlobalsSeen = 1024;

struct globals_seen {
    std::array<global_seen, kGlobalsSeen> seen{};
    std::uint64_t last_mark = 0;
};

// Placed by the name's text, so that the many symbol nodes of a touch that name the same
// few symbols find one entry; a hit is still checked against the whole name.
std::size_t seen_slot(const std::string& name) {
    static_assert(kGlobalsSeen == 1024, "the slot takes the top ten bits");
    return static_cast<std::size_t>(name_hash(name) >> 54);
}

globals_seen& thread_globals() {
    thread_local globals_seen globals;
    return globals;
}

// Exchanges the nibbles of each pair whose lower nibble is set in `low`.
std::uint64_t swap_nibbles(std::uint64_t row, std::uint64_t low) {
    const std::uint64_t high = low << 4;
    return (row & ~(low | high)) | ((row & low) << 4) | ((row & high) >> 4);
}

}  // namespace

proof_state::proof_state(run_context& context)
    : running_proof(context.usage(), context.limits()),
      context_(context),
      globals_mark_(++thread_globals().last_mark),
      tally_(context.settings().extents, context.limits().max_row_bytes),
      out_(&context.output()),
      silent_(context.settings().everyrow_only),
      everyrow_only_(context.settings().everyrow_only) {
    if (context.bells() == 0) throw siril_error("Must set number of bells before proving");
    rounds_ = context.rounds();
    if (rounds_.bells() > context.bells()) throw siril_error("Rounds is on too many bells");
    row_ = ringing::row(context.bells()) * rounds_;
    repack();
}

void proof_state::repack() {
    packed_ = row_.bells() <= 16;
    if (!packed_) return;
    packed_bells_ = row_.bells();
    packed_row_ = row_.packed();
    packed_rounds_ = rounds_.bells() == packed_bells_ ? rounds_.packed() : ~std::uint64_t{0};
}

void proof_state::sync_row() const {
    if (!row_stale_) return;
    row_ = ringing::row::from_packed(packed_row_, packed_bells_);
    row_stale_ = false;
}

proof_state::proof_state(const proof_state& from, silent_tag)
    : running_proof(from),
      context_(from.context_),
      globals_mark_(from.globals_mark_),
      locals_below_(&from),
      row_(from.row_),
      row_stale_(from.row_stale_),
      packed_(from.packed_),
      packed_bells_(from.packed_bells_),
      packed_row_(from.packed_row_),
      packed_rounds_(from.packed_rounds_),
      rounds_(from.rounds_),
      tally_(from.tally_.overlay()),
      out_(nullptr),
      silent_(true),
      everyrow_only_(from.everyrow_only_),
      locals_changes_(from.locals_changes_) {}

proof_state::~proof_state() {
    if (out_) out_->flush();
}

bool proof_state::evaluate_silently(const expression& test) {
    proof_state copy(*this, silent_tag{});
    try {
        return test.evaluate(copy);
    } catch (const script_exception&) {
        return false;
    }
}

void proof_state::run_expression(const std::string& name, const expression& value) {
    const std::string* outer = std::exchange(current_symbol_, &name);
    const scope_exit restore([&] { current_symbol_ = outer; });
    value.execute(*this);
}

const expression* proof_state::find_local(const std::string& name) const {
    for (const proof_state* proof = this; proof != nullptr; proof = proof->locals_below_) {
        if (proof->locals_.empty()) continue;
        const auto found = proof->locals_.find(name);
        if (found != proof->locals_.end()) return &found->second;
    }
    return nullptr;
}

void proof_state::execute_symbol(const std::string& name) {
    if (const expression* local = find_local(name)) {
        // Copied: the expression may redefine its own name while it runs.
        const expression value = *local;
        run_expression(name, value);
        return;
    }
    // A proof defines only its own locals, so the global stays as it is while it runs.
    const expression* global = find_global(name);
    if (!global) throw siril_error("Unknown symbol: " + name);
    run_expression(name, *global);
}

const expression* proof_state::find_global(const std::string& name) {
    global_seen& seen = thread_globals().seen[seen_slot(name)];
    if (seen.mark == globals_mark_ && same_text(*seen.name, name)) return seen.value;
    const auto [held, value] = context_.find_named(name);
    if (value != nullptr) seen = {held, value, globals_mark_};
    return value;
}

void proof_state::define_local(const definition& d) {
    const auto found = locals_.find(d.name);
    if (found != locals_.end()) {
        if (found->second.get() == d.value.get()) return;
        found->second = d.value;
    } else {
        // A name the proof below defines gets a definition of its own here, which the
        // proof below never sees.
        const expression* below = locals_below_ ? locals_below_->find_local(d.name) : nullptr;
        if (below != nullptr && below->get() == d.value.get()) return;
        locals_.emplace(d.name, d.value);
        for (const expression*& cached : specials_) cached = nullptr;
    }
    for (signed char& nop : special_nop_) nop = -1;
    ++locals_changes_;
}

proof_state::progress proof_state::progress_mark() const {
    return {tally_.count(), usage_.output, locals_changes_, usage_.rows, usage_.steps};
}

std::int64_t proof_state::skip_passes(std::int64_t passes, const progress& before,
                                      const progress& after) {
    const run_limits& limits = limits_;
    const std::int64_t rows = after.rows_rung - before.rows_rung;
    const std::int64_t steps = after.steps - before.steps;
    std::int64_t fit = std::numeric_limits<std::int64_t>::max();
    if (rows > 0) fit = std::min(fit, (limits.max_rows - usage_.rows) / rows);
    if (steps > 0) fit = std::min(fit, (limits.max_steps - usage_.steps) / steps);
    const std::int64_t skipped = passes < 0 ? fit : std::min(passes, fit);
    usage_.rows += skipped * rows;
    usage_.steps += skipped * steps;
    return skipped;
}

const expression& proof_state::special_symbol(special which) {
    const expression*& cached = specials_[which];
    if (!cached) {
        const std::string& name = kSpecialNames[which];
        cached = find_local(name);
        if (!cached) cached = context_.find(name);
        if (!cached) throw siril_error("Unknown symbol: " + name);
    }
    return *cached;
}

bool proof_state::run_special_is_nop(special which) {
    // Most touches leave everyrow and rounds empty: that is looked up once.
    signed char& nop = special_nop_[which];
    if (nop < 0) nop = special_symbol(which).isnop() ? 1 : 0;
    return nop == 1;
}

void proof_state::run_special(special which) {
    if (run_special_is_nop(which)) return;
    const expression value = special_symbol(which);
    run_expression(kSpecialNames[which], value);
}

void proof_state::count_row() {
    const std::int64_t limit = limits_.max_rows;
    if (++usage_.rows > limit) {
        --usage_.rows;
        throw touch_stopped(limit, "rows rung");
    }
}

bool proof_state::apply_change(const ringing::change& c) {
    count_row();
    if (packed_ && c.bells() <= packed_bells_) {
        packed_row_ = swap_nibbles(packed_row_, c.nibble_swaps());
        row_stale_ = true;
    } else {
        sync_row();
        row_ *= c;
        repack();
    }
    // In everyrow-only mode everyrow speaks after a change, not after a transposition.
    return record_row(everyrow_only_);
}

void proof_state::apply_changes(std::span<const ringing::change> changes) {
    // Where no per-row symbol but conflict has anything to do, a row needs nothing but its
    // count and its tally: the rows are rung up to 32 ahead (a whole lead of most methods,
    // recorded in one batch), their slots fetched on their way (which pays where the tally
    // is larger than the caches), and each is recorded as apply_change records it. A false row runs
    // conflict, which may ring changes of its own: ringing goes on from the row as it then stands.
    constexpr std::size_t kAhead = 32;
    if (changes.empty()) return;
    if (!packed_ || !run_special_is_nop(sym_everyrow) || !run_special_is_nop(sym_rounds)) {
        for (const ringing::change& c : changes) apply_change(c);
        return;
    }
    const bool fetch = tally_.is_large(packed_bells_);
    std::size_t next = 0;
    while (next < changes.size()) {
        std::uint64_t ahead[kAhead];
        std::uint64_t rung = packed_row_;
        std::size_t count = 0;
        for (; count < kAhead && next + count < changes.size(); ++count) {
            const ringing::change& c = changes[next + count];
            if (c.bells() > packed_bells_) break;
            rung = swap_nibbles(rung, c.nibble_swaps());
            ahead[count] = rung;
            if (fetch) tally_.prefetch_packed(rung, packed_bells_);
        }
        if (count == 0) {
            apply_change(changes[next++]);
            continue;
        }
        std::size_t recorded = count;
        bool still_true = true;
        if (limits_.max_rows - usage_.rows >= static_cast<std::int64_t>(count)) {
            // No row of these can pass the limit: they are counted and recorded together.
            recorded = tally_.add_packed_rows(ahead, count, packed_bells_);
            usage_.rows += static_cast<std::int64_t>(recorded);
            still_true = recorded == count && tally_.is_true();
        } else {
            for (recorded = 0; recorded < count && still_true; ++recorded) {
                count_row();
                packed_row_ = ahead[recorded];
                row_stale_ = true;
                still_true = tally_.add_packed(packed_row_, packed_bells_);
            }
        }
        packed_row_ = ahead[recorded - 1];
        row_stale_ = true;
        next += recorded;
        if (still_true) continue;
        // As record_row goes on after a false row, everyrow and rounds being empty.
        note_false_row();
        run_special(sym_conflict);
        for (; next < changes.size(); ++next) apply_change(changes[next]);
        return;
    }
}

bool proof_state::apply_transposition(const ringing::row& r) {
    count_row();
    sync_row();
    row_ *= r;
    repack();
    return record_row(false);
}

bool proof_state::record_row(bool everyrow_speaks) {
    const bool ok = packed_ ? tally_.add_packed(packed_row_, packed_bells_) : tally_.add_row(row_);
    if (everyrow_speaks) {
        const bool was_silent = std::exchange(silent_, false);
        const scope_exit restore([&] { silent_ = was_silent; });
        run_special(sym_everyrow);
    } else {
        run_special(sym_everyrow);
    }
    if (is_rounds()) run_special(sym_rounds);
    if (!ok) {
        note_false_row();
        run_special(sym_conflict);
    }
    return ok;
}

void proof_state::note_false_row() {
    // A look-ahead copy (no output) must not claim the run's first false row.
    if (out_ == nullptr || reported_false_) return;
    reported_false_ = true;
    proof_report& report = context_.report();
    if (report.first_false_row.empty()) {
        report.first_false_row = current_row().text();
        report.first_false_index = tally_.count();
    }
}

int proof_state::result() const {
    if (!tally_.is_true()) return 2;
    return is_rounds() ? 0 : 1;
}

void proof_state::output_string(const std::string& text) {
    std::string s;
    s.reserve(text.size() + 16);
    bool abort = false;
    bool newline = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '#': s += std::to_string(tally_.count()); break;
            case '$':
                if (i + 1 < text.size() && text[i + 1] == '$') {
                    abort = true;
                    ++i;
                } else {
                    s += std::to_string(tally_.duplicates());
                }
                break;
            case '@': s += current_row().text(); break;
            case '\\':
                if (i + 1 == text.size()) {
                    newline = false;
                    break;
                }
                switch (text[++i]) {
                    case 'n': s += '\n'; break;
                    case 't': s += '\t'; break;
                    case '\'': s += '"'; break;
                    default: s += text[i]; break;
                }
                break;
            default: s += c; break;
        }
    }
    if (newline) s += '\n';
    if (!silent_ && out_) {
        const std::int64_t limit = limits_.max_output;
        if (usage_.output + static_cast<std::int64_t>(s.size()) > limit)
            throw touch_stopped(limit, "bytes of output");
        usage_.output += static_cast<std::int64_t>(s.size());
        *out_ << s;
    }
    if (abort) throw script_exception{script_exception::do_abort};
}

void prove_symbol(run_context& context, const std::string& name) {
    prove_stmt(expression(std::make_shared<symbol_node>(name))).execute(context);
}

void prove_stmt::execute(run_context& context) const {
    proof_state p(context);
    try {
        p.execute_symbol("start");
        touch_.execute(p);
        p.execute_symbol("finish");
    } catch (const script_exception& e) {
        context.report().add(p.result(), p.rows());
        try {
            if (e.code == script_exception::do_abort) p.execute_symbol("abort");
        } catch (const script_exception&) {
        }
        return;
    }
    context.report().add(p.result(), p.rows());
    try {
        static const std::string kResults[] = {"true", "notround", "false"};
        p.execute_symbol(kResults[p.result()]);
    } catch (const script_exception&) {
    }
}
