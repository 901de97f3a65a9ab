#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Leads by call letter. A proof defines a handful, so they lie in one vector found through
// a table of the letters, without a node of their own each.
class LeadsByCall {
public:
    const std::string* find(char call) const {
        const std::uint16_t slot = slots_[static_cast<unsigned char>(call)];
        return slot == 0 ? nullptr : &leads_[slot - 1u];
    }
    // The lead of the letter, empty when new. Adding a letter may move the others.
    std::string& operator[](char call) {
        std::uint16_t& slot = slots_[static_cast<unsigned char>(call)];
        if (slot == 0) {
            if (leads_.empty()) leads_.reserve(8);
            leads_.emplace_back();
            slot = static_cast<std::uint16_t>(leads_.size());
        }
        return leads_[slot - 1u];
    }

private:
    std::array<std::uint16_t, 256> slots_{};  // one plus the place in leads_, or 0
    std::vector<std::string> leads_;
};

// What the Meldun notation keeps for one proof besides the state both notations share.
struct MeldunState {
    // Leads by call letter, as strings of change characters. Korvit figures may define
    // them too (their changes still enter the change table), but only Meldun rings them.
    LeadsByCall leadDefinitions;
    std::optional<std::string> plainLead;  // the plain lead but its last two changes
    int hiddenBells = 1;                   // leading bells left out of printed rows
    int trimmedWidth = 0;                  // widest significant course end printed
    // Printed lines outside the columns of the course ends (texts, written-out false
    // courses), which the cut of unchanging columns leaves whole.
    std::vector<std::size_t> freeLines;
};
