#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "touch/row.h"

// The named changes of one stage: the ten standard six ends, lead ends and calls, and the
// changes of place notation met in the figures under characters of their own.
class ChangeTable {
public:
    // A table that knows no change (before the stage is set).
    ChangeTable() = default;
    // The ten standard changes on the given number of bells.
    explicit ChangeTable(int bells);

    // Fails with "Bad place: " and the character when the character names no change.
    const Row& lookup(char c) const {
        const auto& entry = byCharacter_[static_cast<unsigned char>(c)];
        if (!entry) throwBadPlace(c);
        return *entry;
    }
    // Fails as lookup does for the first character that names no change.
    void checkKnown(std::string_view changes) const {
        for (char c : changes)
            if (!byCharacter_[static_cast<unsigned char>(c)]) throwBadPlace(c);
    }
    // The permutation of a character, or null when it names no change.
    const Row* find(char c) const {
        const auto& entry = byCharacter_[static_cast<unsigned char>(c)];
        return entry ? &*entry : nullptr;
    }
    // The character of an equal permutation, or a new character for it.
    char intern(const Row& permutation);

private:
    [[noreturn]] static void throwBadPlace(char c);
    void add(char c, const Row& permutation);

    std::array<std::optional<Row>, 256> byCharacter_{};
    std::map<Row, char> byRow_;
    std::size_t characters_ = 0;
};

// The permutation that makes the given places (counted from 0) in turn and exchanges the
// other bells in pairs from the lead; a bell left over at the back lies still. A place at
// or beyond the stage is not made: its pair is left alone.
Row changeFromPlaces(int bells, const std::vector<int>& places);
