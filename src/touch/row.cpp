/*
 * Builds, combines, compares and prints rows held as fixed arrays of bells counted from 0. New
 * rows start as rounds, and work on a stage changes only its first places, so the places beyond
 * keep their own bells and whole arrays can be compared. Permutations are rows too: place i of a
 * result takes the bell from place p[i], and change characters become such permutations through
 * the change table.
 */
#include "touch/row.h"

#include <cstring>
#include <utility>

#include "touch/change_table.h"
#include "touch/row_settings.h"

namespace {

constexpr std::array<std::uint8_t, Row::kMaxBells> makeRounds() {
    std::array<std::uint8_t, Row::kMaxBells> bells{};
    for (std::size_t i = 0; i < bells.size(); ++i) bells[i] = static_cast<std::uint8_t>(i);
    return bells;
}

// Computed at compile time, so it is ready even for rows made during static initialisation.
constexpr std::array<std::uint8_t, Row::kMaxBells> kRounds = makeRounds();

}  // namespace

Row::Row() : bells_(kRounds) {}

Row Row::fromChanges(const ChangeTable& table, std::string_view changes, int bells) {
    Row row;
    row.applyInPlace(table, changes, bells);
    return row;
}

std::optional<Row> Row::fromSymbols(const RowSettings& settings, std::string_view text) {
    // This also bounds the writes below, since a stage never exceeds kMaxBells.
    if (text.size() != static_cast<std::size_t>(settings.bells())) return std::nullopt;
    Row row;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int bell = settings.bellOf(text[i]);
        if (bell < 0) return std::nullopt;
        row.bells_[i] = static_cast<std::uint8_t>(bell);
    }
    return row;
}

Row Row::between(const Row& from, const Row& to) {
    // Inverts from, so that p[i] is the place in from of the bell at to[i]: from 1 0 2 and to 2 1
    // 0 give p = 2 0 1.
    std::array<std::uint8_t, kMaxBells> placeOf{};
    for (std::size_t i = 0; i < from.bells_.size(); ++i)
        placeOf[from.bells_[i]] = static_cast<std::uint8_t>(i);
    Row p;
    for (std::size_t i = 0; i < to.bells_.size(); ++i) p.bells_[i] = placeOf[to.bells_[i]];
    return p;
}

Row Row::fromBells(const std::uint8_t* bells, int count) {
    Row row;
    // The bells must be 0 to count - 1 in some order, or they would clash with the rounds left
    // beyond them.
    std::memcpy(row.bells_.data(), bells, static_cast<std::size_t>(count));
    return row;
}

Row Row::multiply(const Row& p) const {
    Row result;
    for (std::size_t i = 0; i < bells_.size(); ++i) result.bells_[i] = bells_[p.bells_[i]];
    return result;
}

void Row::applyInPlace(const Row& p, int bells) {
    // A place may be read after it has been overwritten, so the old bells are read from a copy.
    std::uint8_t before[kMaxBells];
    std::memcpy(before, bells_.data(), static_cast<std::size_t>(bells));
    for (int i = 0; i < bells; ++i)
        bells_[static_cast<std::size_t>(i)] = before[p.bells_[static_cast<std::size_t>(i)]];
}

void Row::applyInPlace(const ChangeTable& table, std::string_view changes, int bells) {
    // Rung between two buffers a byte at a time and copied back once: a wide copy of
    // bytes just written one by one waits for them, once a change.
    std::uint8_t first[kMaxBells];
    std::uint8_t second[kMaxBells];
    const auto count = static_cast<std::size_t>(bells);
    std::memcpy(first, bells_.data(), count);
    std::uint8_t* from = first;
    std::uint8_t* to = second;
    for (const char c : changes) {
        const std::uint8_t* places = table.lookup(c).data();
        for (std::size_t i = 0; i < count; ++i) to[i] = from[places[i]];
        // The newest row is now in from, which with no changes at all is still the original.
        std::swap(from, to);
    }
    std::memcpy(bells_.data(), from, count);
}

bool Row::isRounds() const {
    return bells_ == kRounds;
}

bool Row::matches(const RowSettings& settings, std::string_view pattern) const {
    const int bells = settings.bells();
    if (pattern.size() != static_cast<std::size_t>(bells)) return false;
    for (int i = 0; i < bells; ++i) {
        const char wanted = pattern[static_cast<std::size_t>(i)];
        if (wanted != 'x' && settings.symbol((*this)[i]) != wanted) return false;
    }
    return true;
}

std::string Row::text(const RowSettings& settings, const Row* previous, int first) const {
    const int bells = settings.bells();
    // Written into a buffer and made a string once.
    char symbols[kMaxBells + 1];
    std::size_t length = 0;
    symbols[length++] = ' ';
    for (int i = first; i < bells; ++i) symbols[length++] = settings.symbol((*this)[i]);
    std::string text(symbols, length);
    if (previous == nullptr) return text;
    // At least the first four bells (six on even stages) always show, and the shown part
    // stays even in length, so a course end reads as the familiar blanked row.
    const int odd = bells % 2;
    int stop = bells - 1;
    while (stop > 5 - 2 * odd && (*this)[stop] == (*previous)[stop]) --stop;
    // Blanks only when at least two trailing bells stand unchanged, or three on odd stages. On 10
    // bells with the last difference at index 6, stop becomes 7 and indexes 8 and 9 are blanked,
    // leaving eight shown.
    if (stop < bells - 2 - odd) {
        if (stop % 2 == 0) ++stop;
        // The leading blank puts place i at 1 + i - first; starting no lower than first keeps that
        // index within the text.
        for (int i = std::max(stop + 1, first); i < bells; ++i)
            text[static_cast<std::size_t>(1 + i - first)] = ' ';
    }
    return text;
}

void Row::swapPlaces(int place) {
    std::swap(bells_[static_cast<std::size_t>(place)], bells_[static_cast<std::size_t>(place) + 1]);
}
