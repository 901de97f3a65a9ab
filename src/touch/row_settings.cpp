#include "touch/row_settings.h"

#include <array>
#include <cstdint>

#include "touch/touch_error.h"

namespace {

// Constant views, so that a proof's settings copy no text (and are sound at any point of
// the program's start).
constexpr std::string_view kShortSymbolText = "1234567890ETABCD";
constexpr std::string_view kLongSymbolText = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kShortSymbols(kShortSymbolText);
const std::string kLongSymbols(kLongSymbolText);

// The bell of each character in a symbol set, or -1.
std::array<std::int8_t, 256> bellsOf(const std::string& symbols) {
    std::array<std::int8_t, 256> bells;
    bells.fill(-1);
    for (std::size_t i = symbols.size(); i-- > 0;)
        if (static_cast<int>(i) < Row::kMaxBells)
            bells[static_cast<unsigned char>(symbols[i])] = static_cast<std::int8_t>(i);
    return bells;
}

const std::array<std::int8_t, 256> kShortBells = bellsOf(kShortSymbols);
const std::array<std::int8_t, 256> kLongBells = bellsOf(kLongSymbols);

}  // namespace

const std::string& bellSymbolsFor(int bells) {
    return bells > static_cast<int>(kShortSymbols.size()) ? kLongSymbols : kShortSymbols;
}

RowSettings::RowSettings() : symbols_(kShortSymbolText), bellOfSymbol_(&kShortBells) {}

void RowSettings::setBells(int bells) {
    if (bells == bells_) return;
    if (bells > kMaxBells) throw TouchError("Too many bells");
    if (bells < kMinBells) throw TouchError("Too few bells");
    bells_ = bells;
    tableBells_ = 0;  // a new stage starts a fresh table, even one of a stage used before
    // Once a proof has used the long set it keeps it, so its rows all print alike.
    if (bells > static_cast<int>(kShortSymbols.size())) {
        symbols_ = kLongSymbolText;
        bellOfSymbol_ = &kLongBells;
    }
}

void RowSettings::makeTable() const {
    table_ = ChangeTable(bells_);
    tableBells_ = bells_;
    ++tableNumber_;
}

int RowSettings::bellOf(char symbol) const {
    return (*bellOfSymbol_)[static_cast<unsigned char>(symbol)];
}

char parseChange(RowSettings& settings, std::string_view& cursor) {
    while (!cursor.empty() && cursor.front() == '.') cursor.remove_prefix(1);
    if (cursor.empty()) return 0;
    const int bells = settings.bells();
    // A character that is no bell symbol stands for the place beyond the back (even
    // stages) or the back place itself (odd), so that x and - mean all change.
    const int crossPlace = bells % 2 == 0 ? bells : bells - 1;
    PlacesChange change(bells);
    for (bool first = true; !cursor.empty() && cursor.front() != '.'; first = false) {
        const int place = settings.bellOf(cursor.front());
        // A cross is a change of its own, as ringers write it: "x16x12" is x.16.x.12.
        const bool cross = place < 0;
        if (cross && !first) break;
        cursor.remove_prefix(1);
        change.make(cross ? crossPlace : place);
        if (cross) break;
    }
    return settings.changes().intern(change.finish());
}
