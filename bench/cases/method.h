#pragma once

#include <string>

// A method as the benchmarks ring it, with the place notation of each unit of a course: a
// lead of a lead-based method, or a six end and the six after it for Stedman. The figures
// of every notation and the limit rows are made from these, so they ring the same rows.
struct Method {
    enum class Family {
        Stedman,        // Korvit's own notation; sixes
        Grandsire,      // Meldun's own notation; leads
        PlaceNotation,  // Meldun's ~o with the leads in place notation; leads
    };

    Family family = Family::PlaceNotation;
    int bells = 0;
    std::string name;     // "Stedman", "Grandsire", "Plain Bob"
    int courseUnits = 0;  // sixes or leads in a plain course
    std::string plain;    // a lead ending with a plain lead end, or a plain six end
    std::string bob;      // the same with a bob
    std::string single;   // the same with a single
    std::string bobEnd;   // Meldun's partial definitions of the calls (".14")
    std::string singleEnd;

    // Changes in one unit.
    int unitChanges() const;
    int courseRows() const { return unitChanges() * courseUnits; }
    // The place notation of a unit with this call ('p', 'b' or 's').
    const std::string& call(char c) const;
};

// Stedman sixes: the six ends only (Korvit rings the sixes between them).
Method stedman(int bells);
Method grandsire(int bells);
Method plainBob(int bells);

// The divisions of Stedman: quick and slow sixes.
inline constexpr const char* kQuickSix = "1.3.1.3.1";
inline constexpr const char* kSlowSix = "3.1.3.1.3";
