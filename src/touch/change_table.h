#pragma once

#include <array>
#include <cstdint>
#include <span>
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
        const std::uint8_t entry = byCharacter_[static_cast<unsigned char>(c)];
        if (entry == 0) throwBadPlace(c);
        return permutations_[entry - 1u];
    }
    // Fails as lookup does for the first character that names no change.
    void checkKnown(std::string_view changes) const {
        for (char c : changes)
            if (byCharacter_[static_cast<unsigned char>(c)] == 0) throwBadPlace(c);
    }
    // The permutation of a character, or null when it names no change.
    const Row* find(char c) const {
        const std::uint8_t entry = byCharacter_[static_cast<unsigned char>(c)];
        return entry == 0 ? nullptr : &permutations_[entry - 1u];
    }
    // Every character that names a change, in the order they were added.
    std::string_view characters() const { return {added_.data(), permutations_.size()}; }
    // The character of an equal permutation, or a new character for it.
    char intern(const Row& permutation);

private:
    [[noreturn]] static void throwBadPlace(char c);
    void add(char c, const Row& permutation);
    // The ten standard changes of a stage up to Row::kMaxBells, built once and copied
    // into each new table.
    static const ChangeTable& standard(int bells);
    void addStandard(int bells);

    // Each character's permutation, as one plus its place in permutations_, or 0. A table
    // is copied for every stage a proof takes, so it stays small.
    std::array<std::uint8_t, 256> byCharacter_{};
    // In the order they were added: an equal permutation is found as the first that has
    // it. Never more than 255, the characters a change may take.
    std::vector<Row> permutations_;
    // The character of each permutation: held in place, so that a table copied for a
    // proof makes one allocation, not two.
    std::array<char, 255> added_{};
};

// The permutation that makes the given places (counted from 0) in turn and exchanges the
// other bells in pairs from the lead; a bell left over at the back lies still. A place at
// or beyond the stage is not made: its pair is left alone.
Row changeFromPlaces(int bells, std::span<const int> places);

// The same, built a place at a time as whoever reads them finds them.
class PlacesChange {
public:
    explicit PlacesChange(int bells) : bells_(bells) {}
    void make(int place);
    // The permutation, once every place is made.
    Row finish();

private:
    int bells_;
    int last_ = -1;
    Row row_;
};
