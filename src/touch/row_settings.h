#pragma once

#include <string>

#include "touch/change_table.h"

// The stage of one proof: its number of bells, the bell symbols and the change table.
class RowSettings {
public:
    static constexpr int kMinBells = 2;
    static constexpr int kMaxBells = Row::kMaxBells;

    RowSettings();

    // Takes a new number of bells: above 16 the long symbol set is used from then on, and
    // the change table starts afresh with the standard changes. Always ends a wait for
    // rounds. Fails with "Too many bells" above 35 and "Too few bells" below 2.
    void setBells(int bells);

    int bells() const { return bells_; }
    const std::string& symbols() const { return symbols_; }
    // The symbol of a bell ('?' for one the symbol set cannot show).
    char symbol(std::uint8_t bell) const { return bell < symbols_.size() ? symbols_[bell] : '?'; }
    // The bell a symbol stands for, or -1.
    int bellOf(char symbol) const;

    ChangeTable& changes() { return table_; }
    const ChangeTable& changes() const { return table_; }

    // While set, rows rung are not recorded; rounds clears it.
    bool skipUntilRounds = false;

private:
    int bells_ = 0;
    std::string symbols_;
    ChangeTable table_;
};

// The symbol set for a stage: "1234567890ETABCD" up to 16 bells, the letters beyond.
const std::string& bellSymbolsFor(int bells);
