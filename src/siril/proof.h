#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "ringing/change.h"
#include "ringing/row.h"
#include "siril/expression.h"
#include "siril/row_tally.h"
#include "siril/run_limits.h"
#include "siril/running_proof.h"
#include "siril/siril_output.h"
#include "siril/statement.h"

class run_context;

// One running proof: the current row, its tally and the definitions made during it.
class proof_state final : public running_proof {
public:
    explicit proof_state(run_context& context);
    ~proof_state() override;
    proof_state(const proof_state&) = delete;
    proof_state& operator=(const proof_state&) = delete;

    void execute_symbol(const std::string& name) override;
    void define_local(const definition& d) override;
    void output_string(const std::string& text) override;
    bool apply_change(const ringing::change& c) override;
    void apply_changes(std::span<const ringing::change> changes) override;
    bool apply_transposition(const ringing::row& r) override;
    const ringing::row& current_row() const override {
        sync_row();
        return row_;
    }
    bool evaluate_silently(const expression& test) override;

    bool is_rounds() const {
        if (!packed_) return row_ == rounds_;
        return packed_row_ == packed_rounds_;
    }
    // 0 true and round, 1 true but not round, 2 false.
    int result() const;
    std::int64_t rows() const { return tally_.count(); }

    progress progress_mark() const override;
    std::int64_t skip_passes(std::int64_t passes, const progress& before,
                             const progress& after) override;

private:
    struct silent_tag {};
    // A copy that writes nothing and leaves `from` as it was, for looking ahead. It must
    // not outlive `from`.
    proof_state(const proof_state& from, silent_tag);

    // A local definition, made in this proof or, for a look-ahead copy, in the proofs it
    // reads through to.
    const expression* find_local(const std::string& name) const;

    enum special { sym_everyrow, sym_rounds, sym_conflict, special_count };
    void run_special(special which);
    const expression& special_symbol(special which);
    // Whether the symbol is empty; it must be defined.
    bool run_special_is_nop(special which);
    void run_expression(const std::string& name, const expression& value);
    // Records the row just rung and runs everyrow, rounds and conflict after it; everyrow
    // writes even in a silent proof when it speaks. False once the touch is false.
    bool record_row(bool everyrow_speaks);
    // Keeps the run's first false row for its report.
    void note_false_row();
    void count_row();
    // Up to 16 bells the row is rung packed (ringing::row::packed), a change a mask
    // operation, and row_ is brought up to date only when something reads it.
    void sync_row() const;
    // Takes up the packed form from row_, where it has 16 bells or fewer.
    void repack();

    // The global definition of a name, through a cache of the thread's: a proof defines no
    // globals, so what it finds stays true for as long as it runs.
    const expression* find_global(const std::string& name);

    run_context& context_;
    // What this proof has put in the thread's cache of globals; a look-ahead copy shares it.
    std::uint64_t globals_mark_;
    // The local definitions made here. A look-ahead copy starts with none of its own and
    // reads through to those of the proof it copies, so a test costs the same however
    // many symbols are defined.
    std::unordered_map<std::string, expression> locals_;
    const proof_state* locals_below_ = nullptr;
    mutable ringing::row row_;
    mutable bool row_stale_ = false;  // packed_row_ is ahead of row_
    bool packed_ = false;
    int packed_bells_ = 0;
    std::uint64_t packed_row_ = 0;
    std::uint64_t packed_rounds_ = 0;  // rounds packed, or a value no row packs to
    ringing::row rounds_;
    row_tally tally_;
    siril_output* out_;
    bool silent_;
    bool everyrow_only_;
    std::int64_t locals_changes_ = 0;
    bool reported_false_ = false;
    // The per-row symbols' expressions, looked up once; a new local definition forgets them.
    const expression* specials_[special_count] = {};
    signed char special_nop_[special_count] = {-1, -1, -1};  // -1: not looked at yet
};

// Proves one symbol of the context as "prove NAME" would.
void prove_symbol(run_context& context, const std::string& name);

// "prove EXPRESSION".
class prove_stmt : public statement::impl {
public:
    explicit prove_stmt(expression touch) : touch_(std::move(touch)) {}
    void execute(run_context& context) const override;

private:
    expression touch_;
};
