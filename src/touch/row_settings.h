#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "touch/change_table.h"

// The stage of one proof: its number of bells, the bell symbols and the change table.
class RowSettings {
public:
    static constexpr int kMinBells = 2;
    static constexpr int kMaxBells = Row::kMaxBells;

    RowSettings();

    // Takes a new number of bells: above 16 the long symbol set is used from then on, and
    // the change table starts afresh with the standard changes. Fails with "Too many bells"
    // above 35 and "Too few bells" below 2.
    void setBells(int bells);

    int bells() const { return bells_; }
    // The symbol of a bell ('?' for one the symbol set cannot show).
    char symbol(std::uint8_t bell) const { return bell < symbols_.size() ? symbols_[bell] : '?'; }
    // The bell a symbol stands for, or -1.
    int bellOf(char symbol) const;
    // Whether the long symbol set is in use (kept once a stage above 16 has been taken).
    bool usesLongSymbols() const { return symbols_.size() > 16; }

    ChangeTable& changes() {
        if (tableBells_ != bells_) makeTable();
        return table_;
    }
    const ChangeTable& changes() const {
        if (tableBells_ != bells_) makeTable();
        return table_;
    }
    // Which table changes() answers: a change known in a table stays known while the
    // number is the same (a table only ever gains changes until a new one replaces it).
    std::uint64_t tableNumber() const {
        changes();
        return tableNumber_;
    }

private:
    // A table is made when it is first wanted: a proof's default stage is often replaced
    // by the figures' own before any change is read.
    void makeTable() const;

    int bells_ = 0;
    std::string_view symbols_;
    const std::array<std::int8_t, 256>* bellOfSymbol_;  // the bell of each symbol, or -1
    mutable ChangeTable table_;
    mutable int tableBells_ = 0;             // the stage table_ is made for
    mutable std::uint64_t tableNumber_ = 1;  // counts the tables made; never 0
};

// The symbol set for a stage: "1234567890ETABCD" up to 16 bells, the letters beyond.
const std::string& bellSymbolsFor(int bells);

// Reads one change of place notation from the cursor (full stops separate changes; a
// character that is no bell symbol, such as x or -, is all change and a change of its own)
// and returns its character in the stage's table, or 0 at the end of the text.
char parseChange(RowSettings& settings, std::string_view& cursor);
