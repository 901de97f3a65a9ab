#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ringing/change.h"
#include "ringing/row.h"
#include "siril/run_limits.h"

class expression;
struct definition;

// The proof an expression runs in, as the expression nodes see it: everything a node may
// do to it. Nodes know only this; the proof (proof.h) knows the nodes only as expressions,
// so the nodes and the proof each build on the interface, not on one another.
class running_proof {
public:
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
    static bool same_state(const progress& a, const progress& b) {
        return a.rows == b.rows && a.output == b.output && a.locals == b.locals;
    }

    virtual ~running_proof() = default;

    // Runs the expression of a name, local definitions first.
    virtual void execute_symbol(const std::string& name) = 0;
    virtual void define_local(const definition& d) = 0;
    // Writes the text with its substitutions unless silent; "$$" abandons the touch.
    virtual void output_string(const std::string& text) = 0;
    // Move the row on, record it and run the per-row symbols; false once the touch is false.
    virtual bool apply_change(const ringing::change& c) = 0;
    // The changes in turn, as apply_change would ring them.
    virtual void apply_changes(std::span<const ringing::change> changes) {
        for (const ringing::change& c : changes) apply_change(c);
    }
    virtual bool apply_transposition(const ringing::row& r) = 0;
    virtual const ringing::row& current_row() const = 0;
    // Evaluates a test on a silent copy of the proof, looking ahead without writing
    // anything or changing the proof; a break or abort inside it answers false.
    virtual bool evaluate_silently(const expression& test) = 0;

    virtual progress progress_mark() const = 0;
    // Counts the cost of up to that many passes that would change nothing (-1: without end)
    // without running them, stopping short of the pass that would pass a limit, so that
    // running it stops the run as it always would have. Answers how many it counted.
    virtual std::int64_t skip_passes(std::int64_t passes, const progress& before,
                                     const progress& after) = 0;

    // Counts a node about to run against the run's limits, and its end. Every node runs
    // through these, so they count inline; a node that would pass a limit stops the run.
    void enter_node() {
        if (usage_.steps >= usage_.next_check || usage_.depth >= limits_.max_depth) check_node();
        ++usage_.steps;
        ++usage_.depth;
    }
    void leave_node() { --usage_.depth; }

protected:
    running_proof(run_usage& usage, const run_limits& limits) : usage_(usage), limits_(limits) {}
    running_proof(const running_proof&) = default;
    running_proof& operator=(const running_proof&) = delete;

    run_usage& usage_;  // shared by every proof of the run and the look-ahead copies
    const run_limits& limits_;
    const std::string* current_symbol_ = nullptr;  // for the message when nesting runs out

private:
    // Stops the run if it has been asked to stop or the next node would pass a limit, and
    // sets when to look again.
    void check_node();
};
