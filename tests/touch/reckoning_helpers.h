#pragma once

#include <string>
#include <utility>
#include <vector>

// The pieces of the plain reckonings that the random-touch tests check the provers
// against: written from the ringing rules alone, sharing no code with the provers.
namespace reckoning_helpers {

using Bells = std::vector<int>;

// The change that makes the given places (ringers' numbering) and crosses the rest.
inline Bells changeMaking(int n, const std::vector<int>& places) {
    Bells swap(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) swap[static_cast<std::size_t>(i)] = i;
    auto made = [&](int place) {
        for (int p : places)
            if (p == place) return true;
        return false;
    };
    for (int place = 1; place < n;) {
        if (!made(place) && !made(place + 1)) {
            std::swap(swap[static_cast<std::size_t>(place - 1)],
                      swap[static_cast<std::size_t>(place)]);
            place += 2;
        } else {
            ++place;
        }
    }
    return swap;
}

// What a proof's verdict must say.
struct Reckoning {
    int length = 0;  // signed as the prover gives it
    std::vector<std::string> result;
};

// The last count lines of a text that ends with a line feed, without their line feeds.
inline std::vector<std::string> lastLines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t end = text.size();
    while (lines.size() < count && end > 0) {
        const std::size_t start = text.rfind('\n', end - 2);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        lines.insert(lines.begin(), text.substr(from, end - 1 - from));
        if (start == std::string::npos) break;
        end = from;
    }
    return lines;
}

}  // namespace reckoning_helpers
