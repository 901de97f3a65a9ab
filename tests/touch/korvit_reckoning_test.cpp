// Random Korvit touches proved by the prover and by a plain reckoning written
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

// Spells the whole touch as a string of change letters, rings it one letter at a time from rounds
// and looks each row up in a map of the rows already rung. `length` is positive when the touch
// comes round and otherwise minus the number of changes rung; `result` stays empty for a true
// touch that comes round. The stage has to be odd, because the place lists used here leave an even
// number of bells to swap in pairs just then.
Reckoning reckon(int n, bool erin, const std::vector<std::map<int, char>>& courses) {
    // The second set has sixteen symbols, too few for stage 17, which uses the first; there the
    // tenth bell is A and not 0.
    const std::string symbols = n > 16 ? "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "1234567890ETABCD";
    std::map<char, Bells> changes = {
        {'1', changeMaking(n, {1})},
        {'3', changeMaking(n, {3})},
        {'p', changeMaking(n, {n})},
        {'b', changeMaking(n, {n - 2})},
        {'s', changeMaking(n, {n - 2, n - 1, n})},
    };
    const int sixes = erin ? n : 2 * n;
    // Stedman starts in the fourth row of a "13131" division, so its last two changes come first.
    // A plain course on 5 bells therefore ends at row 2 + 60 = 62, while rounds comes up two rows
    // earlier, at 60. Erin starts at a six end and needs no such beginning.
    std::string sequence = erin ? "" : "31";
    for (const auto& calls : courses) {
        // Starting over in each course keeps the divisions alternating because a Stedman course
        // has an even number of sixes: the first is "31313" and the last "13131". Erin does not
        // use the value.
        int parity = sixes % 2;
        for (int six = 1; six <= sixes; ++six) {
            const auto call = calls.find(six);
            sequence += call == calls.end() ? 'p' : call->second;
            parity ^= 1;
            sequence += erin || parity == 1 ? "31313" : "13131";
        }
    }
    // One more six lets rounds be found just past the last course end. It also counts when the
    // touch does not come round: one Stedman course on 5 bells then rings 2 + 60 + 6 = 68 changes.
    sequence += "p31313";

    Bells row(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = i;
    // The starting rounds is row 0, so the index of a row equals the number of changes rung to
    // reach it.
    std::vector<Bells> rows{row};
    for (char c : sequence) {
        const Bells& change = changes.at(c);
        Bells next(row.size());
        // change[i] is the place from which the bell in place i comes. The new row is built apart
        // from the old one, since swapping bells in place would overwrite one before it is read.
        for (std::size_t i = 0; i < row.size(); ++i)
            next[i] = row[static_cast<std::size_t>(change[i])];
        row = next;
        rows.push_back(row);
    }
    // Keeps the earliest index of each row. A repeat does not update it, so a row rung three times
    // counts as two repeated rows.
    std::map<Bells, int> first;
    int roundsAt = 0, falseRows = 0, falseFirst = -1, falseSecond = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto seen = first.find(rows[static_cast<std::size_t>(i)]);
        if (seen == first.end()) {
            first[rows[static_cast<std::size_t>(i)]] = i;
        } else if (seen->second == 0) {
            // Index 0 is the starting rounds, so meeting it again means coming round and not a
            // false row. Later returns leave the first one standing.
            if (roundsAt == 0) roundsAt = i;
        } else if (roundsAt == 0) {
            // Repeats count only until the touch comes round; what the sequence rings after that
            // is not part of the touch.
            ++falseRows;
            if (falseFirst < 0) {
                falseFirst = seen->second;
                falseSecond = i;
            }
        }
    }
    Reckoning r;
    // The starting row is not a change, so 69 rows without a return to rounds give -68.
    r.length = roundsAt != 0 ? roundsAt : 1 - static_cast<int>(rows.size());
    if (falseRows > 0) {
        // This space follows the one after "both", so the expected line has two spaces before the
        // row.
        std::string text = " ";
        for (int bell : rows[static_cast<std::size_t>(falseSecond)])
            text += symbols[static_cast<std::size_t>(bell)];
        r.result.push_back(std::to_string(falseRows) + " repeated rows");
        r.result.push_back("Rows " + std::to_string(falseFirst) + " and " +
                           std::to_string(falseSecond) + " are both " + text);
    }
    // A touch that merely fails to come round gets this one line, while a false touch gets it as a
    // third, so more than one line means false.
    if (falseRows > 0 || roundsAt == 0)
        r.result.push_back(roundsAt == 0
                               ? "Touch does not come round"
                               : "Rounds occurs after " + std::to_string(roundsAt) + " changes ");
    return r;
}

TEST(KorvitReckoning, RandomTouchesAgreeWithAPlainReckoning) {
    // The standard fixes the output of mt19937 but not that of the library's distributions, so a
    // fixed seed with plain remainders gives the same touches on each platform. Adding or removing
    // a draw changes the touches that follow.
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
            // A six drawn twice keeps the later call, so a course may hold fewer calls than
            // callCount. The letter is drawn before the six, because the right side of an
            // assignment is evaluated first since C++17.
            for (int i = 0; i < callCount; ++i)
                calls[1 + static_cast<int>(random() % static_cast<unsigned>(sixes))] =
                    random() % 3 == 0 ? 's' : 'b';
            // The map gives the calls in rising order however they were drawn. A bob is a bare
            // number, as in "3", and a single is "3s".
            for (const auto& [six, call] : calls)
                figures += " " + std::to_string(six) + (call == 's' ? "s" : "");
            figures += " (" + std::to_string(sixes) + ")";
        }
        const Reckoning expected = reckon(n, erin, courses);
        const std::string text = proof_helpers::korvitText(figures);
        // The sign of the length only marks whether the touch comes round, so -68 is looked for as
        // "68 Stedman ".
        const std::string heading =
            std::to_string(std::abs(expected.length)) + " " + (erin ? "Erin " : "Stedman ");
        EXPECT_EQ(text.substr(0, heading.size()), heading) << figures;
        if (expected.result.empty()) {
            EXPECT_EQ(text.find("round"), std::string::npos) << figures;
        } else {
            EXPECT_EQ(lastLines(text, expected.result.size()), expected.result) << figures;
        }
        // A false touch that comes round counts here as well as in falseTouches; the test further
        // down leaves such touches out.
        comeRound += expected.length > 0 ? 1 : 0;
        neverRound += expected.length <= 0 ? 1 : 0;
        falseTouches += expected.result.size() > 1 ? 1 : 0;
    }
    // The sample holds every kind of verdict.
    EXPECT_GT(comeRound, 20);
    EXPECT_GT(neverRound, 20);
    EXPECT_GT(falseTouches, 20);
}

// The four principles from every start they take, on odd and even stages, with courses
// of any length, courses turned round by a call 0, and bobs, singles, x and h calls.
struct Principle {
    const char* option;  // the figures' option, empty for Stedman
    const char* title;
    std::string first, second;  // the two kinds of division; a six end follows each
    bool erin = false;          // every division of the second kind
};

// Where rounds stands: the rest of its division rung from rounds, or the changes back to
// the six end before the touch's first division, rung before rounds is recorded.
struct StartPlace {
    std::string figures;
    std::string rest;
    std::string back;
    bool flipped = false;  // rounds stands in the second kind: every division turns over
};

// A change swaps neighbouring pairs and so undoes itself; ringing the same letters in reverse
// order leads back to the row before them.
std::string reversed(std::string text) {
    return {text.rbegin(), text.rend()};
}

// Row `row` (from 1) counted from the start of a division `first` whose next is `second`.
StartPlace placeIn(const std::string& first, const std::string& second, int row) {
    StartPlace place;
    // Five changes join six rows. In "13131" row 4 has "31" still to ring, and row 6 has nothing.
    const int firstRows = static_cast<int>(first.size()) + 1;
    if (row <= firstRows) {
        place.rest = first.substr(static_cast<std::size_t>(row - 1));
    } else {
        // Row 9 with "13131" before "31313" is 9 - 6 - 1 = 2 changes into the second division.
        // "p31" led there from the six end, so the way back is "13p"; for row 7 it is "p" alone.
        const auto into = static_cast<std::size_t>(row - firstRows - 1);
        place.back = reversed("p" + second.substr(0, into));
    }
    return place;
}

// The number is the index into the principles array of the test below, so both must keep the same
// order.
std::vector<StartPlace> startsOf(int principle) {
    const std::string quick = "13131", slow = "31313", eight = "1353531", four = "313";
    std::vector<StartPlace> starts;
    // Fills in the figures, which is why the lists below leave their first field empty.
    auto add = [&](StartPlace place, std::string figures) {
        place.figures = std::move(figures);
        starts.push_back(std::move(place));
    };
    switch (principle) {
        case 0:
        case 1:
            add({"", principle == 0 ? "31" : "", "", false}, "");
            for (int row = 1; row <= 12; ++row)
                add(placeIn(quick, slow, row), "!" + std::to_string(row) + "q");
            // `flipped` stays false, so the divisions after a start here are the same as after a
            // "q" start, unlike Carter's "s" starts below.
            for (int row = 1; row <= 6; ++row)
                add({"", slow.substr(static_cast<std::size_t>(row - 1)), "", false},
                    "!" + std::to_string(row) + "s");
            break;
        case 2:
            add({"", "", "", false}, "");
            for (int row = 1; row <= 12; ++row) {
                // Eight rows and four make up the twelve. A start counted from the "313" division
                // swaps the order of the two kinds, hence `flipped` below.
                add(placeIn(eight, four, row), "!" + std::to_string(row) + "q");
                StartPlace slowPlace = placeIn(four, eight, row);
                slowPlace.flipped = true;
                add(slowPlace, "!" + std::to_string(row) + "s");
            }
            break;
        default:
            // A Titanic six is a call and one change: rows 1 and 2 lie in a '3' division,
            // row 3 begins the '1' division after it.
            add({"", "", "", false}, "");
            add({"", "3", "", false}, "!1q");
            add({"", "", "", false}, "!2q");
            add({"", "", "p", false}, "!3q");
            break;
    }
    return starts;
}

Reckoning reckonTouch(int n, const StartPlace& start, const std::string& courses) {
    // An even stage needs one more place made, or none, to leave its moving bells in pairs: '3' is
    // {3} on 5 bells and {3, 6} on 6, and both swap 1-2 and 4-5. On even stages 'b' and 's' have
    // the same places, so only the figures tell them apart.
    std::map<char, Bells> changes = {
        {'1', changeMaking(n, n % 2 ? std::vector<int>{1} : std::vector<int>{1, n})},
        {'3', changeMaking(n, n % 2 ? std::vector<int>{3} : std::vector<int>{3, n})},
        {'5', changeMaking(n, n % 2 ? std::vector<int>{5} : std::vector<int>{5, n})},
        {'p', changeMaking(n, n % 2 ? std::vector<int>{n} : std::vector<int>{})},
        {'b', changeMaking(n, n % 2 ? std::vector<int>{n - 2} : std::vector<int>{n - 1, n})},
        {'s',
         changeMaking(n, n % 2 ? std::vector<int>{n - 2, n - 1, n} : std::vector<int>{n - 1, n})},
        {'x', changeMaking(n, n % 2 ? std::vector<int>{1, 2, n} : std::vector<int>{1, 2})},
    };
    // With all other places made, 'h' swaps just the second and third bells; on 5 bells its places
    // are 1, 4 and 5.
    std::vector<int> allButSecondAndThird;
    for (int place = 1; place <= n; ++place)
        if (place != 2 && place != 3) allButSecondAndThird.push_back(place);
    changes['h'] = changeMaking(n, allButSecondAndThird);

    Bells rounds(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rounds[static_cast<std::size_t>(i)] = i;
    Bells row = rounds;
    std::vector<Bells> rows{row};
    // With changes to go back, ringing begins at a six end before rounds, and rows are dropped
    // until rounds appears. That row is not added, since `rows` already begins with it. After
    // "13p" a plain first six rings p, 3, 1 to get there.
    bool waiting = !start.back.empty();
    for (char c : (waiting ? start.back : start.rest) + courses + "p31313") {
        const Bells& change = changes.at(c);
        Bells next(row.size());
        for (std::size_t i = 0; i < row.size(); ++i)
            next[i] = row[static_cast<std::size_t>(change[i])];
        row = next;
        if (!waiting)
            rows.push_back(row);
        else if (row == rounds)
            waiting = false;
    }

    std::map<Bells, int> first, second;
    int roundsAt = 0, falseRows = 0, falseAt = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Bells& r = rows[static_cast<std::size_t>(i)];
        const auto seen = first.find(r);
        if (seen == first.end()) {
            first[r] = i;
        } else if (seen->second == 0) {
            if (roundsAt == 0) roundsAt = i;
        } else if (roundsAt == 0) {
            ++falseRows;
            if (falseAt < 0) falseAt = i;
        }
    }
    Reckoning r;
    // If a call in the way up to the start keeps rounds from appearing, `rows` holds one row and
    // the length is 0, which the test counts as not coming round.
    r.length = roundsAt != 0 ? roundsAt : 1 - static_cast<int>(rows.size());
    if (falseRows > 0) {
        const std::string symbols =
            n > 16 ? "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "1234567890ETABCD";
        const Bells& repeated = rows[static_cast<std::size_t>(falseAt)];
        std::string text = " ";
        for (int bell : repeated) text += symbols[static_cast<std::size_t>(bell)];
        r.result.push_back(std::to_string(falseRows) + " repeated rows");
        // `first` still holds the earliest index of the repeated row, so the lookup adds no entry.
        r.result.push_back("Rows " + std::to_string(first[repeated]) + " and " +
                           std::to_string(falseAt) + " are both " + text);
    }
    if (falseRows > 0 || roundsAt == 0)
        r.result.push_back(roundsAt == 0
                               ? "Touch does not come round"
                               : "Rounds occurs after " + std::to_string(roundsAt) + " changes ");
    return r;
}

TEST(KorvitReckoning, EveryPrincipleFromEveryStartAgreesWithAPlainReckoning) {
    const Principle principles[] = {
        {"", "Stedman ", "13131", "31313"},
        {"~e ", "Erin ", "31313", "31313", true},
        {"~c ", "Carter ", "1353531", "313"},
        {"~t ", "Titanic ", "3", "1"},
    };
    const std::map<int, std::string> stages = {{5, "Doubles"},  {6, "Minor"},    {7, "Triples"},
                                               {8, "Major"},    {9, "Caters"},   {11, "Cinques"},
                                               {12, "Maximus"}, {17, "Octuples"}};
    std::mt19937 random(20261222);
    int comeRound = 0, falseTouches = 0, neverRound = 0;
    for (int trial = 0; trial < 500; ++trial) {
        auto stage = stages.begin();
        std::advance(stage, static_cast<long>(random() % stages.size()));
        const int n = stage->first;
        const int which = static_cast<int>(random() % 4);
        const Principle& principle = principles[which];
        const std::vector<StartPlace> starts = startsOf(which);
        const StartPlace& start = starts[random() % starts.size()];
        const int sixes = principle.erin ? n : 2 * n;

        std::string figures = "#" + std::to_string(n) + " " + principle.option + start.figures;
        std::string courses;
        const int courseCount = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < courseCount; ++c) {
            // About a third of the courses get a length from 1 to twice the usual, so odd lengths
            // occur and the kinds of division need not alternate across a course end.
            const int length =
                random() % 3 == 0 ? 1 + static_cast<int>(random() % (2 * sixes)) : sixes;
            std::map<int, char> calls;
            const int callCount = static_cast<int>(random() % 4);
            // Four letters in eight are bobs, two are singles, and x and h have one each.
            for (int i = 0; i < callCount; ++i)
                calls[1 + static_cast<int>(random() % static_cast<unsigned>(length))] =
                    "bbbbssxh"[random() % 8];
            for (const auto& [six, call] : calls)
                figures += " " + std::to_string(six) + (call == 'b' ? "" : std::string(1, call));
            // A 0 turns the course it is written in; after a closed course it does nothing.
            const bool turned = !calls.empty() && random() % 5 == 0;
            figures += turned ? " 0" : "";
            figures += " (" + std::to_string(length) + ")";
            // A course ends with a division of the first kind, or of the second when turned.
            int kind = ((turned ? 1 : 0) + length) % 2;
            // `kind` turns over before each division and so reaches 0 at the end of an unturned
            // course, or 1 when turned. For length 3 unturned it starts at 1 and runs 0, 1, 0:
            // first, second, first.
            for (int six = 1; six <= length; ++six) {
                const auto call = calls.find(six);
                courses += call == calls.end() ? 'p' : call->second;
                kind ^= 1;
                courses += principle.erin || (kind ^ (start.flipped ? 1 : 0)) != 0
                               ? principle.second
                               : principle.first;
            }
        }
        const Reckoning expected = reckonTouch(n, start, courses);
        const std::string text = proof_helpers::korvitText(figures);
        const std::string heading =
            std::to_string(std::abs(expected.length)) + " " + principle.title + stage->second + " ";
        // Compares the whole first line, with its closing space. A text without a line end is
        // compared in full, so a failure shows all of it.
        EXPECT_EQ(text.substr(0, text.find('\n')), heading) << figures;
        if (expected.result.empty()) {
            EXPECT_EQ(text.find("Touch does not come round"), std::string::npos) << figures;
            EXPECT_EQ(text.find("Rounds occurs"), std::string::npos) << figures;
        } else {
            EXPECT_EQ(lastLines(text, expected.result.size()), expected.result) << figures;
        }
        // Only true touches count here, so each of the three verdicts must have enough examples of
        // its own.
        comeRound += expected.length > 0 && expected.result.empty() ? 1 : 0;
        neverRound += expected.length <= 0 ? 1 : 0;
        falseTouches += expected.result.size() > 1 ? 1 : 0;
    }
    // If a change to the draws left one verdict nearly untested, these limits would fail instead
    // of letting the comparison pass on too few cases.
    EXPECT_GT(comeRound, 20);
    EXPECT_GT(neverRound, 20);
    EXPECT_GT(falseTouches, 20);
}

}  // namespace
