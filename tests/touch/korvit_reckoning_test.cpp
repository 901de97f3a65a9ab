// Random Stedman and Erin touches proved by the prover and by a plain reckoning written
// here from the rules of ringing, which must agree on length, truth and first false row.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "proof_helpers.h"
#include "reckoning_helpers.h"

namespace {

using namespace reckoning_helpers;

Reckoning reckon(int n, bool erin, const std::vector<std::map<int, char>>& courses) {
    const std::string symbols =
        n > 16 ? "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "1234567890ETABCD";
    std::map<char, Bells> changes = {
        {'1', changeMaking(n, {1})},
        {'3', changeMaking(n, {3})},
        {'p', changeMaking(n, {n})},
        {'b', changeMaking(n, {n - 2})},
        {'s', changeMaking(n, {n - 2, n - 1, n})},
    };
    const int sixes = erin ? n : 2 * n;
    std::string sequence = erin ? "" : "31";
    for (const auto& calls : courses) {
        int parity = sixes % 2;
        for (int six = 1; six <= sixes; ++six) {
            const auto call = calls.find(six);
            sequence += call == calls.end() ? 'p' : call->second;
            parity ^= 1;
            sequence += erin || parity == 1 ? "31313" : "13131";
        }
    }
    sequence += "p31313";

    Bells row(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = i;
    std::vector<Bells> rows{row};
    for (char c : sequence) {
        const Bells& change = changes.at(c);
        Bells next(row.size());
        for (std::size_t i = 0; i < row.size(); ++i)
            next[i] = row[static_cast<std::size_t>(change[i])];
        row = next;
        rows.push_back(row);
    }
    std::map<Bells, int> first;
    int roundsAt = 0, falseRows = 0, falseFirst = -1, falseSecond = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto seen = first.find(rows[static_cast<std::size_t>(i)]);
        if (seen == first.end()) {
            first[rows[static_cast<std::size_t>(i)]] = i;
        } else if (seen->second == 0) {
            if (roundsAt == 0) roundsAt = i;
        } else if (roundsAt == 0) {
            ++falseRows;
            if (falseFirst < 0) {
                falseFirst = seen->second;
                falseSecond = i;
            }
        }
    }
    Reckoning r;
    r.length = roundsAt != 0 ? roundsAt : 1 - static_cast<int>(rows.size());
    if (falseRows > 0) {
        std::string text = " ";
        for (int bell : rows[static_cast<std::size_t>(falseSecond)])
            text += symbols[static_cast<std::size_t>(bell)];
        r.result.push_back(std::to_string(falseRows) + " repeated rows");
        r.result.push_back("Rows " + std::to_string(falseFirst) + " and " +
                           std::to_string(falseSecond) + " are both " + text);
    }
    if (falseRows > 0 || roundsAt == 0)
        r.result.push_back(roundsAt == 0
                               ? "Touch does not come round"
                               : "Rounds occurs after " + std::to_string(roundsAt) + " changes ");
    return r;
}

TEST(KorvitReckoning, RandomTouchesAgreeWithAPlainReckoning) {
    std::mt19937 random(20240611);
    int comeRound = 0, falseTouches = 0, neverRound = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int n = std::vector<int>{5, 7, 9, 11, 17}[random() % 5];
        const bool erin = random() % 4 == 0;
        const int sixes = erin ? n : 2 * n;
        std::vector<std::map<int, char>> courses(1 + random() % 5);
        std::string figures = "#" + std::to_string(n) + (erin ? " ~e" : "");
        for (auto& calls : courses) {
            const int callCount = static_cast<int>(random() % 4);
            for (int i = 0; i < callCount; ++i)
                calls[1 + static_cast<int>(random() % static_cast<unsigned>(sixes))] =
                    random() % 3 == 0 ? 's' : 'b';
            for (const auto& [six, call] : calls)
                figures += " " + std::to_string(six) + (call == 's' ? "s" : "");
            figures += " (" + std::to_string(sixes) + ")";
        }
        const Reckoning expected = reckon(n, erin, courses);
        const std::string text = proof_helpers::korvitText(figures);
        const std::string heading =
            std::to_string(std::abs(expected.length)) + " " + (erin ? "Erin " : "Stedman ");
        EXPECT_EQ(text.substr(0, heading.size()), heading) << figures;
        if (expected.result.empty()) {
            EXPECT_EQ(text.find("round"), std::string::npos) << figures;
        } else {
            EXPECT_EQ(lastLines(text, expected.result.size()), expected.result) << figures;
        }
        comeRound += expected.length > 0 ? 1 : 0;
        neverRound += expected.length <= 0 ? 1 : 0;
        falseTouches += expected.result.size() > 1 ? 1 : 0;
    }
    // The sample holds every kind of verdict.
    EXPECT_GT(comeRound, 20);
    EXPECT_GT(neverRound, 20);
    EXPECT_GT(falseTouches, 20);
}

}  // namespace
