#pragma once

#include <map>
#include <string>

#include "ringing/change.h"
#include "ringing/row.h"
#include "siril/expression.h"
#include "siril/row_tally.h"
#include "siril/run_limits.h"
#include "siril/statement.h"

class run_context;

// One running proof: the current row, its tally and the definitions made during it.
class proof_state {
public:
    explicit proof_state(run_context& context);
    ~proof_state();
    proof_state(const proof_state&) = delete;
    proof_state& operator=(const proof_state&) = delete;

    // Runs the expression of a name, local definitions first.
    void execute_symbol(const std::string& name);
    void define_local(const definition& d);
    // Writes the text with its substitutions unless silent; "$$" abandons the touch.
    void output_string(const std::string& text);
    // Move the row on, record it and run the per-row symbols; false once the touch is false.
    bool apply_change(const ringing::change& c);
    bool apply_transposition(const ringing::row& r);
    const ringing::row& current_row() const { return row_; }
    // A copy that writes nothing and leaves this proof as it was, for looking ahead. It
    // must not outlive this proof.
    proof_state silent_copy() const;

    bool is_rounds() const { return row_ == rounds_; }
    // 0 true and round, 1 true but not round, 2 false.
    int result() const;

    const row_tally& tally() const { return tally_; }

    // What a pass of a repetition may change: rows rung, output written and local
    // definitions. A pass that changes none of them leaves the proof as it found it, so
    // every later pass runs the same way again.
    struct progress {
        std::int64_t rows;
        std::int64_t output;
        std::int64_t locals;
        // Not changes of the proof but what the pass cost: rows rung in all (looking ahead
        // included) and steps run.
        std::int64_t rows_rung;
        std::int64_t steps;
    };
    progress progress_mark() const;
    static bool same_state(const progress& a, const progress& b);
    // Counts the cost of up to that many passes that would change nothing (-1: without end)
    // without running them, stopping short of the pass that would pass a limit, so that
    // running it stops the run as it always would have. Answers how many it counted.
    std::int64_t skip_passes(std::int64_t passes, const progress& before, const progress& after);

    // Counts a node about to run against the run's limits; see node_guard.
    void enter_node();
    void leave_node() { --usage_.depth; }

private:
    struct silent_tag {};
    proof_state(const proof_state& from, silent_tag);

    enum special { sym_everyrow, sym_rounds, sym_conflict, special_count };
    void run_special(special which);
    void run_expression(const std::string& name, const expression& value);
    // Records the row just rung and runs everyrow, rounds and conflict after it; everyrow
    // writes even in a silent proof when it speaks. False once the touch is false.
    bool record_row(bool everyrow_speaks);
    void count_row();

    run_context& context_;
    run_usage& usage_;
    std::map<std::string, expression, std::less<>> locals_;
    ringing::row row_;
    ringing::row rounds_;
    row_tally tally_;
    std::ostream* out_;
    bool silent_;
    bool everyrow_only_;
    std::int64_t locals_changes_ = 0;
    const std::string* current_symbol_ = nullptr;  // for the message when nesting runs out
    // The per-row symbols' expressions, looked up once; a new local definition forgets them.
    const expression* specials_[special_count] = {};
};

// "prove EXPRESSION".
class prove_stmt : public statement::impl {
public:
    explicit prove_stmt(expression touch) : touch_(std::move(touch)) {}
    void execute(run_context& context) const override;

private:
    expression touch_;
};
