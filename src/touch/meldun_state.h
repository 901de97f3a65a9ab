#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the Meldun notation keeps for one proof besides the state both notations share.
struct MeldunState {
    // Leads by call letter, as strings of change characters. Korvit figures may define
    // them too (their changes still enter the change table), but only Meldun rings them.
    std::map<char, std::string> leadDefinitions;
    std::optional<std::string> plainLead;  // the plain lead but its last two changes
    int hiddenBells = 1;                   // leading bells left out of printed rows
    int trimmedWidth = 0;                  // widest significant course end printed
    // Printed lines outside the columns of the course ends (texts, written-out false
    // courses), which the cut of unchanging columns leaves whole.
    std::vector<std::size_t> freeLines;
};
