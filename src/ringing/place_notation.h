#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ringing/change.h"

namespace ringing {

namespace place_notation {

class invalid : public std::invalid_argument {
public:
    invalid();
};

// Reads the text and hands each change to `emit`, block by block, so that the changes of
// the blocks read before an error have been handed over when it is thrown.
void read(int n, std::string_view text, const std::function<void(const change&)>& emit);

}  // namespace place_notation

// Reads place notation such as "&-1-1-1,2" on n bells and appends its changes to `out`:
// blocks separated by ',', a block that starts with '&' doubled back on itself around its
// last change, crosses written "x", "X" or "-", and changes separated by white space, one
// '.', or nothing where a cross begins or ends one. Throws place_notation::invalid for a
// character out of place and passes on change::invalid and bell::invalid.
template <typename InputIt, typename OutputIt>
void read_place_notation(int n, InputIt begin, InputIt end, OutputIt out) {
    auto emit = [&out](const change& c) { *out++ = c; };
    if constexpr (std::contiguous_iterator<InputIt>) {
        place_notation::read(
            n, std::string_view(std::to_address(begin), static_cast<std::size_t>(end - begin)),
            emit);
    } else {
        place_notation::read(n, std::string(begin, end), emit);
    }
}

inline std::vector<change> read_place_notation(int n, std::string_view text) {
    std::vector<change> changes;
    place_notation::read(n, text, [&changes](const change& c) { changes.push_back(c); });
    return changes;
}

}  // namespace ringing
