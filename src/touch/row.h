#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

class ChangeTable;
class RowSettings;

// One arrangement of the bells of the built-in provers: byte i is the bell (counted from 0)
// in place i. Places beyond the touch's stage hold their own bell, so rows of any stage
// multiply and compare alike and a new row is rounds on every stage.
class Row {
public:
    static constexpr int kMaxBells = 35;

    Row();

    // Rounds with every change character applied in turn, over the first `bells` places
    // (the changes must leave the others in place).
    static Row fromChanges(const ChangeTable& table, std::string_view changes,
                           int bells = kMaxBells);
    // The row written in bell symbols, one per bell of the stage; none when a character is
    // no bell symbol or the text has the wrong length.
    static std::optional<Row> fromSymbols(const RowSettings& settings, std::string_view text);

    // The permutation p with from.multiply(p) == to.
    static Row between(const Row& from, const Row& to);

    // The row holding these bells in its first places (and rounds beyond).
    static Row fromBells(const std::uint8_t* bells, int count);

    // The row r' with r'[i] = r[p[i]]: this row followed by the permutation p.
    Row multiply(const Row& p) const;
    // The same in place, over the first `bells` places only (the rest must be in place).
    void applyInPlace(const Row& p, int bells);
    // Each change character of the table applied in turn, in the same way.
    void applyInPlace(const ChangeTable& table, std::string_view changes, int bells);

    bool isRounds() const;
    // Every place whose pattern character is not 'x' holds the bell of that symbol.
    bool matches(const RowSettings& settings, std::string_view pattern) const;
    // A blank, then the symbols from place `first` on. Against a previous row, trailing
    // bells that stand where they stood there are blanked, keeping an even number shown.
    std::string text(const RowSettings& settings, const Row* previous = nullptr,
                     int first = 0) const;

    std::uint8_t operator[](int place) const { return bells_[static_cast<std::size_t>(place)]; }
    const std::uint8_t* data() const { return bells_.data(); }
    void swapPlaces(int place);  // exchanges the bells in places place and place + 1

    // Word by word: a row is compared for every change a proof interns, and the library's
    // comparison of 35 bytes is a call.
    friend bool operator==(const Row& a, const Row& b) { return sameBells(a, b); }
    friend bool operator<(const Row& a, const Row& b) { return a.bells_ < b.bells_; }

private:
    static bool sameBells(const Row& a, const Row& b) {
        static_assert(kMaxBells > 32 && kMaxBells <= 36, "four words and a tail cover a row");
        std::uint64_t x[4];
        std::uint64_t y[4];
        std::uint32_t xTail;
        std::uint32_t yTail;
        std::memcpy(x, a.bells_.data(), sizeof x);
        std::memcpy(y, b.bells_.data(), sizeof y);
        std::memcpy(&xTail, a.bells_.data() + kMaxBells - 4, sizeof xTail);
        std::memcpy(&yTail, b.bells_.data() + kMaxBells - 4, sizeof yTail);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (xTail ^ yTail)) ==
               0;
    }

    std::array<std::uint8_t, kMaxBells> bells_;
};
