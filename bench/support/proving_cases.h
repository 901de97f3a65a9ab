#pragma once

#include <cstddef>
#include <vector>

#include "cases/plan.h"

// The compositions the proving benchmarks ring, made from fixed seeds. The programs share
// them, so that Meldun and SIRIL, and Korvit and SIRIL, are measured on the same rows.

// Stedman Triples: a multi-part that comes round at 5,040, false (Stedman Triples peals
// are too rare to find by chance).
Plan stedmanTriples5040();
// Grandsire Triples: a multi-part of bobs and singles that comes round at 5,040, false.
Plan grandsireTriples5040();
// A true extent of Plain Bob Minor, 720 rows, one course of sixty leads.
Plan plainBobMinorExtent();
// The plan's block rung `parts` times instead.
Plan withParts(Plan plan, std::size_t parts);
// About `rows` rows (at most that many) of random courses in four blocks rung in random
// order: mostly distinct rows on 11 and more bells, though the touch does not come round.
Plan longWalk(const Method& method, std::size_t rows);
// True multi-parts of 100 to 1,500 rows of the methods in turn, each coming round at its
// end.
std::vector<Plan> shortTouches(const std::vector<Method>& methods, int count);
// One plain lead of Plain Bob Minor: the least a proof can do.
Plan oneLead();
