#include "touch/row_settings.h"

#include <vector>

#include "touch/touch_error.h"

namespace {

const std::string kShortSymbols = "1234567890ETABCD";
const std::string kLongSymbols = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

const std::string& bellSymbolsFor(int bells) {
    return bells > static_cast<int>(kShortSymbols.size()) ? kLongSymbols : kShortSymbols;
}

RowSettings::RowSettings() : symbols_(kShortSymbols) {}

void RowSettings::setBells(int bells) {
    if (bells == bells_) return;
    if (bells > kMaxBells) throw TouchError("Too many bells");
    if (bells < kMinBells) throw TouchError("Too few bells");
    bells_ = bells;
    // Once a proof has used the long set it keeps it, so its rows all print alike.
    if (bells > static_cast<int>(kShortSymbols.size())) symbols_ = kLongSymbols;
    table_ = ChangeTable(bells);
}

int RowSettings::bellOf(char symbol) const {
    const std::size_t at = symbols_.find(symbol);
    if (at == std::string::npos || static_cast<int>(at) >= Row::kMaxBells) return -1;
    return static_cast<int>(at);
}

char parseChange(RowSettings& settings, std::string_view& cursor) {
    while (!cursor.empty() && cursor.front() == '.') cursor.remove_prefix(1);
    if (cursor.empty()) return 0;
    const int bells = settings.bells();
    // A character that is no bell symbol stands for the place beyond the back (even
    // stages) or the back place itself (odd), so that x and - mean all change.
    const int crossPlace = bells % 2 == 0 ? bells : bells - 1;
    std::vector<int> places;
    for (bool first = true; !cursor.empty() && cursor.front() != '.'; first = false) {
        const int place = settings.bellOf(cursor.front());
        // A cross is a change of its own, as ringers write it: "x16x12" is x.16.x.12.
        const bool cross = place < 0;
        if (cross && !first) break;
        cursor.remove_prefix(1);
        places.push_back(cross ? crossPlace : place);
        if (cross) break;
    }
    return settings.changes().intern(changeFromPlaces(bells, places));
}
