#pragma once

#include <string>
#include <vector>

#include "cases/method.h"
#include "limit/limit_touch.h"

enum class Notation { Korvit, Meldun, Siril };

// A composition written once, as courses in named blocks, and rendered as the figures of
// a notation and as the rows that those figures ring. Korvit rings Stedman, Meldun the
// lead-based methods, SIRIL all of them.
struct Plan {
    Method method;
    // Each block's courses; each course has one call ('p', 'b' or 's') per unit.
    std::vector<std::vector<std::string>> blocks;
    // The blocks in ringing order; a block is written out where it is first rung.
    std::vector<int> order;
};

// The notation that writes the method natively: Korvit for Stedman, Meldun otherwise.
Notation builtInNotation(const Method& method);

// The figures of the plan in a notation. SIRIL figures ask for as many extents as the
// most often repeated row needs, so that the proof rings every row; a Stedman touch ends
// there where it comes round.
std::string figures(const Plan& plan, Notation notation);

// The rows those figures ring: Korvit's start two changes into a quick six and its six
// changes after the last course included.
limit::Touch rows(const Plan& plan, Notation notation);

// The rows of the courses alone, without Stedman's start and end.
limit::Touch bodyRows(const Plan& plan);
// The permutation one block's courses make.
limit::Places blockPermutation(const Plan& plan, std::size_t block);
