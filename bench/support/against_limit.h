#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cases/plan.h"
#include "limit/limit_touch.h"

namespace benchmark {
class State;
}

// A proving benchmark: compositions proved one after another in the text form, as
// `velmora prove` proves a collection, timed against the limit loop ringing the same rows
// in the same run. Each iteration runs both, in turns, and the reported time is the
// provers'; the counters give
//   ratio             the provers' time over the limit's: the figure to read
//   rows              rows rung in one iteration, start rows included
//   ns_per_row        the provers' time a row; limit_ns_per_row the limit's
//   bytes_per_row     the provers' heap at its peak a row (one extra, metered proof);
//                     limit_bytes_per_row the limit's table
//   us_per_comp       the provers' time a composition, where there are several
// After the timed runs each composition's proof is checked against what its rows must
// give: a case whose figures do not ring the rows its limit rings fails.
struct ProvingCase {
    struct Composition {
        Notation notation;
        std::string figures;
        limit::Touch rows;
    };

    std::vector<Composition> compositions;

    void add(const Plan& plan, Notation notation);
    std::size_t rows() const;
};

void measureAgainstLimit(benchmark::State& state, const ProvingCase& provingCase);

class Comp;

// What is wrong with a composition's proof, given the rows its figures should ring: empty
// when the prover's verdict is the one those rows give, by its own rules.
std::string proofMismatch(Comp& comp, Notation notation, const limit::Touch& rows);
// The same for every composition of a case; the first failure, or empty.
std::string firstMismatch(const ProvingCase& provingCase);

// Registers the case under its name; it is made when it first runs, so that a filter
// that leaves it out spares its making. About how many rows it rings chooses the unit
// of its time and, for a million rows or more, a longer minimum time, so that it runs
// more than once.
void registerAgainstLimit(const std::string& name, std::size_t rows,
                          std::function<ProvingCase()> make);
