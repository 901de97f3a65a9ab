#include "touch/row_settings.h"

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
    skipUntilRounds = false;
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
