#include "touch/change_table.h"

#include <cstring>
#include <string>

#include "touch/touch_error.h"

namespace {

// The standard changes and those of a usual method's lead and calls.
constexpr std::size_t kTypicalChanges = 24;

// Swaps the pairs from place `from` up to, not including, place `to`, within the stage.
void swapPairs(Row& row, int from, int to, int bells) {
    for (int k = from; k + 1 < to && k + 1 < bells; k += 2) row.swapPlaces(k);
}

}  // namespace

void PlacesChange::make(int place) {
    // An even distance leaves an odd number of bells between two places; the one just
    // above the last place is made too.
    if ((place - last_) % 2 == 0) ++last_;
    swapPairs(row_, last_ + 1, place, bells_);
    last_ = place;
}

Row PlacesChange::finish() {
    swapPairs(row_, last_ + 1, bells_, bells_);
    return row_;
}

Row changeFromPlaces(int bells, std::span<const int> places) {
    PlacesChange change(bells);
    for (int place : places) change.make(place);
    return change.finish();
}

ChangeTable::ChangeTable(int bells) {
    if (bells >= 0 && bells <= Row::kMaxBells) {
        const ChangeTable& table = standard(bells);
        byCharacter_ = table.byCharacter_;
        added_ = table.added_;
        // Room for the changes a method's notation adds, so that they seldom move.
        permutations_.reserve(kTypicalChanges);
        permutations_ = table.permutations_;
    } else {
        addStandard(bells);
    }
}

const ChangeTable& ChangeTable::standard(int bells) {
    // Every stage a row can hold, built once on first use (thread-safely, as a static).
    static const std::vector<ChangeTable> tables = [] {
        std::vector<ChangeTable> built(Row::kMaxBells + 1);
        for (int n = 0; n <= Row::kMaxBells; ++n) built[static_cast<std::size_t>(n)].addStandard(n);
        return built;
    }();
    return tables[static_cast<std::size_t>(bells)];
}

void ChangeTable::addStandard(int bells) {
    const bool odd = bells % 2 != 0;
    const int n = bells;
    // Places counted from 0: the ringers' "n" is place n - 1.
    auto places = [n](std::initializer_list<int> list) {
        std::vector<int> kept;
        for (int place : list)
            if (place >= 0 && place < n && (kept.empty() || place > kept.back()))
                kept.push_back(place);
        return changeFromPlaces(n, kept);
    };
    std::vector<int> allButSecondAndThird;
    for (int place = 0; place < n; ++place)
        if (place != 1 && place != 2) allButSecondAndThird.push_back(place);

    add('1', odd ? places({0}) : places({0, n - 1}));
    add('2', odd ? places({0, 1, 2}) : places({0, 1, 2, n - 1}));
    add('3', odd ? places({2}) : places({2, n - 1}));
    add('5', odd ? places({4}) : places({4, n - 1}));
    add('p', odd ? places({n - 1}) : places({}));
    add('b', odd ? places({n - 3}) : places({n - 2, n - 1}));
    add('s', odd ? places({n - 3, n - 2, n - 1}) : places({n - 2, n - 1}));
    add('h', changeFromPlaces(n, allButSecondAndThird));
    add('x', odd ? places({0, 1, n - 1}) : places({0, 1}));
    add('z', places({0, n - 2, n - 1}));
}

void ChangeTable::add(char c, const Row& permutation) {
    added_[permutations_.size()] = c;
    permutations_.push_back(permutation);
    byCharacter_[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(permutations_.size());
}

namespace {

// The bells of a row's first eight places, which tell most different changes apart
// without a comparison of the whole row.
std::uint64_t frontOf(const Row& row) {
    std::uint64_t front;
    std::memcpy(&front, row.data(), sizeof front);
    return front;
}

}  // namespace

char ChangeTable::intern(const Row& permutation) {
    const std::uint64_t front = frontOf(permutation);
    for (std::size_t i = 0; i < permutations_.size(); ++i)
        if (frontOf(permutations_[i]) == front && permutations_[i] == permutation) return added_[i];
    // New changes are named from 'J' on; a name already taken (the standard letters lie
    // in that range) is passed over, so no change ever shadows another.
    unsigned code = 64 + static_cast<unsigned>(permutations_.size());
    while (code <= 255 && byCharacter_[code] != 0) ++code;
    if (code > 255) throw TouchError("Too many different changes");
    const char c = static_cast<char>(code);
    add(c, permutation);
    return c;
}

void ChangeTable::throwBadPlace(char c) {
    throw TouchError(std::string("Bad place: ") + c);
}
