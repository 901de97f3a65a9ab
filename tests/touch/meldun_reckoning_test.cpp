// Random Grandsire and place-notation touches proved by the prover and by a plain reckoning
// written here from the rules of ringing, which must agree on length, title and result
// lines; and the same Grandsire touches given by the notation, by their place notation and
// to the SIRIL interpreter.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "proof_helpers.h"
#include "reckoning_helpers.h"
#include "siril/siril_driver.h"

namespace {

using namespace reckoning_helpers;

// The bell symbols up to sixteen bells.
constexpr char kSymbols[] = "1234567890ETABCD";

// Place notation as ringers write it: changes between full stops, and x a cross that also
// separates ("x16x12" is x.16.x.12).
std::vector<Bells> readNotation(int n, const std::string& notation) {
    const std::string symbols = kSymbols;
    std::vector<Bells> changes;
    std::vector<int> places;
    bool inChange = false;
    auto finish = [&]() {
        if (inChange) changes.push_back(changeMaking(n, places));
        places.clear();
        inChange = false;
    };
    for (char c : notation) {
        if (c == '.') {
            finish();
        } else if (c == 'x') {
            finish();
            changes.push_back(changeMaking(n, {}));
        } else {
            places.push_back(static_cast<int>(symbols.find(c)) + 1);
            inChange = true;
        }
    }
    finish();
    return changes;
}

std::string placeName(int place) {
    return std::string(1, kSymbols[place - 1]);
}

// Grandsire's lead: 3.1 then n.1 to the lead end; a bob ends 3.1 and a single 3.123.
// On even stages every change but the cross makes the back place too.
std::map<char, std::string> grandsireNotation(int n) {
    const std::string back = n % 2 == 0 ? placeName(n) : "";
    const std::string hunt = n % 2 == 0 ? "x" : placeName(n);
    std::string plain = "3" + back + ".1" + back;
    for (int i = 1; i < n; ++i) plain += "." + hunt + ".1" + back;
    const std::string body = plain.substr(0, plain.rfind('.', plain.rfind('.') - 1));
    return {{'p', plain},
            {'b', body + ".3" + back + ".1" + back},
            {'s', body + ".3" + back + ".123" + back}};
}

// The changes rung before the first lead: none, the backstroke start (1sts, and the back
// bell on even stages) and the backstroke start with a single (1-2-3).
std::vector<std::vector<Bells>> startChanges(int n) {
    const std::string back = n % 2 == 0 ? placeName(n) : "";
    return {{}, readNotation(n, "1" + back), readNotation(n, "123" + back)};
}

struct Method {
    const char* name;  // empty for Grandsire by its own notation
    int bells;
    std::map<char, std::string> leads;     // full place notation of each lead
    std::vector<std::string> definitions;  // as the figures define it
};

std::vector<Method> methods() {
    return {
        {"Plain Bob",
         6,
         {{'p', "x16x16x16x16x16x12"}, {'b', "x16x16x16x16x16x14"}, {'s', "x16x16x16x16x16x1234"}},
         {"'p:x16x16x16x16x16x12'", "'b:.14'", "'s:.1234'"}},
        {"Plain Bob",
         8,
         {{'p', "x18x18x18x18x18x18x18x12"}, {'b', "x18x18x18x18x18x18x18x14"}},
         {"'p:x.18.x.18.x.18.x.18.x.18.x.18.x.18.x.12'", "'b:.14'"}},
        {"Cambridge Surprise",
         6,
         {{'p', "x36x14x12x36x14x56x14x36x12x14x36x12"},
          {'b', "x36x14x12x36x14x56x14x36x12x14x36x14"},
          {'s', "x36x14x12x36x14x56x14x36x12x14x36x1234"}},
         {"'p:x36x14x12x36x14x56x14x36x12x14x36x12'", "'s:.1234'", "'b:.14'"}},
        // Odd stages: the back bell lies at the lead end, and calls are made with it.
        {"Plain Bob",
         5,
         {{'p', "5.1.5.1.5.1.5.1.5.125"},
          {'b', "5.1.5.1.5.1.5.1.5.145"},
          {'s', "5.1.5.1.5.1.5.1.5.123"}},
         {"'p:5.1.5.1.5.1.5.1.5.125'", "'b:.145'", "'s:.123'"}},
        {"Plain Bob",
         7,
         {{'p', "7.1.7.1.7.1.7.1.7.1.7.1.7.127"}, {'b', "7.1.7.1.7.1.7.1.7.1.7.1.7.147"}},
         {"'p:7.1.7.1.7.1.7.1.7.1.7.1.7.127'", "'b:.147'"}},
        // A partial definition of the beginning: the first change replaced.
        {"Reverse",
         6,
         {{'p', "x16x16x16x16x16x12"}, {'b', "16.16x16x16x16x16x12"}},
         {"'p:x16x16x16x16x16x12'", "'b:16.16.'"}},
    };
}

Reckoning reckon(int n, const std::vector<Bells>& start,
                 const std::vector<std::vector<Bells>>& leads) {
    const std::string symbols = kSymbols;
    Bells row(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = i;
    std::vector<Bells> rows{row};
    auto ring = [&](const std::vector<Bells>& changes) {
        for (const Bells& change : changes) {
            Bells next(row.size());
            for (std::size_t i = 0; i < row.size(); ++i)
                next[i] = row[static_cast<std::size_t>(change[i])];
            row = next;
            rows.push_back(row);
        }
    };
    ring(start);
    for (const auto& lead : leads) ring(lead);

    long long extent = 1;
    for (int i = 2; i <= n; ++i) extent *= i;
    std::map<Bells, int> first, count;
    int roundsAt = 0, falseRows = 0, falseFirst = -1, falseSecond = -1, most = 0, extents = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Bells& r = rows[static_cast<std::size_t>(i)];
        const int seen = ++count[r];
        if (seen == 1) {
            first[r] = i;
            continue;
        }
        most = std::max(most, seen - (first[r] == 0 ? 1 : 0));
        if (first[r] != 0) {
            if (roundsAt == 0 && ++falseRows == 1) {
                falseFirst = first[r];
                falseSecond = i;
            }
        } else if (roundsAt == 0) {
            roundsAt = i;
        } else if (i % extent == 0 && i / extent == most) {
            extents = most;
            roundsAt = i;
        }
    }
    Reckoning r;
    r.length = roundsAt != 0 ? roundsAt : 1 - static_cast<int>(rows.size());
    const bool good = falseRows > 0 ? extents != 0 : roundsAt != 0;
    if (good) return r;
    if (falseRows > 0) {
        std::string text = " ";
        for (int bell : rows[static_cast<std::size_t>(falseSecond)])
            text += symbols[static_cast<std::size_t>(bell)];
        r.result.push_back(std::to_string(falseRows) + " repeated rows");
        r.result.push_back("Rows " + std::to_string(falseFirst) + " and " +
                           std::to_string(falseSecond) + " are both " + text);
    }
    r.result.push_back(r.length < 1
                           ? "Touch does not come round"
                           : "Rounds occurs after " + std::to_string(r.length) + " changes ");
    return r;
}

// One random touch: its figures in the notation, and its leads for the reckoning.
struct RandomTouch {
    std::string calling;      // the courses, after the bells, options and definitions
    std::vector<char> leads;  // the call of every lead in ringing order
    int start = 0;            // 0 from rounds, 1 at backstroke, 2 at backstroke with a single
};

RandomTouch randomTouch(std::mt19937& random, int defaultLength, bool singles) {
    RandomTouch touch;
    touch.start = random() % 4 == 0 ? 1 + static_cast<int>(random() % 2) : 0;
    const bool lettersFirst = random() % 2 == 0;
    std::vector<std::map<int, char>> courses(1 + random() % 5);
    for (auto& calls : courses) {
        const int callCount = static_cast<int>(random() % 4);
        for (int i = 0; i < callCount; ++i)
            calls[1 + static_cast<int>(random() % static_cast<unsigned>(defaultLength + 2))] =
                singles && random() % 3 == 0 ? 's' : 'b';
    }
    for (std::size_t k = 0; k < courses.size(); ++k) {
        const std::map<int, char>& calls = courses[k];
        const int lastCall = calls.empty() ? 0 : calls.rbegin()->first;
        for (const auto& [lead, call] : calls) {
            touch.calling += ' ';
            if (call == 's' && lettersFirst) touch.calling += 's';
            touch.calling += std::to_string(lead);
            if (call == 's' && !lettersFirst) touch.calling += 's';
        }
        // Without a length a course ends where the next one's calls begin again, with
        // the default length or as far as its calls go.
        int length = std::max(defaultLength, lastCall);
        const bool endsByItself =
            !calls.empty() &&
            (k + 1 == courses.size() ||
             (!courses[k + 1].empty() && courses[k + 1].begin()->first <= lastCall));
        if (!endsByItself || random() % 2 == 0) {
            length = std::max(lastCall, length - static_cast<int>(random() % 3));
            length = std::max(length, 1);
            touch.calling += " (" + std::to_string(length) + ")";
        }
        for (int lead = 1; lead <= length; ++lead) {
            const auto call = calls.find(lead);
            touch.leads.push_back(call == calls.end() ? 'p' : call->second);
        }
    }
    return touch;
}

const char* const kStarts[] = {"", " !p", " !s"};

std::string stage(int n) {
    const char* names[] = {"Doubles", "Minor",   "Triples",   "Major",    "Caters",    "Royal",
                           "Cinques", "Maximus", "Sextuples", "Fourteen", "Septuples", "Sixteen"};
    return names[n - 5];
}

TEST(MeldunReckoning, RandomGrandsireTouchesAgreeWithAPlainReckoning) {
    std::mt19937 random(20240612);
    int comeRound = 0, falseTouches = 0, neverRound = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 5 + static_cast<int>(random() % 8);
        const RandomTouch touch = randomTouch(random, (n + 1) / 2, true);
        const std::map<char, std::string> notation = grandsireNotation(n);
        std::vector<std::vector<Bells>> leads;
        for (char call : touch.leads) leads.push_back(readNotation(n, notation.at(call)));
        const std::vector<std::vector<Bells>> start = startChanges(n);
        const Reckoning expected = reckon(n, start[touch.start], leads);

        const std::string figures = "#" + std::to_string(n) + kStarts[touch.start] + touch.calling;
        const std::string text = proof_helpers::meldunText(figures);
        const std::string heading =
            std::to_string(std::abs(expected.length)) + " Grandsire " + stage(n) + " \n";
        EXPECT_EQ(text.substr(0, heading.size()), heading) << figures;
        if (expected.result.empty()) {
            EXPECT_EQ(text.find("round"), std::string::npos) << figures;
        } else {
            EXPECT_EQ(lastLines(text, expected.result.size()), expected.result) << figures;
        }

        // The same touch by Grandsire's place notation as another method.
        const std::string asMethod = "#" + std::to_string(n) +
                                     " ~o \"Grandsire\" 'p:" + notation.at('p') +
                                     "' 'b:" + notation.at('b') + "' 's:" + notation.at('s') + "'" +
                                     kStarts[touch.start] + touch.calling;
        const std::string methodText = proof_helpers::meldunText(asMethod);
        EXPECT_EQ(methodText.substr(0, heading.size()), heading) << asMethod;
        EXPECT_EQ(lastLines(methodText, 3), lastLines(text, 3)) << asMethod;

        comeRound += expected.length > 0 ? 1 : 0;
        neverRound += expected.length <= 0 ? 1 : 0;
        falseTouches += expected.result.size() > 1 ? 1 : 0;
    }
    // The sample holds every kind of verdict.
    EXPECT_GT(comeRound, 20);
    EXPECT_GT(neverRound, 20);
    EXPECT_GT(falseTouches, 20);
}

// The verdict the SIRIL interpreter gives for the leads rung from rounds: its first two
// lines ("N rows ending in ..." and the verdict).
std::string sirilVerdict(int n, const std::map<char, std::string>& notation,
                         const std::vector<char>& leads) {
    std::string script = std::to_string(n) + " bells;\n";
    const char* names[] = {"plain", "bob", "single"};
    const char calls[] = {'p', 'b', 's'};
    for (int i = 0; i < 3; ++i) {
        std::string changes = notation.at(calls[i]);
        for (char& c : changes)
            if (c == 'x') c = '-';
        script += std::string(names[i]) + " = +" + changes + "\n";
    }
    script += "prove ";
    for (std::size_t i = 0; i < leads.size(); ++i) {
        if (i > 0) script += ", ";
        script += names[leads[i] == 'p' ? 0 : leads[i] == 'b' ? 1 : 2];
    }
    script += "\n";
    std::istringstream in(script);
    std::ostringstream out;
    run_siril(in, out);
    const std::string text = out.str();
    const std::size_t first = text.find('\n');
    return text.substr(0, text.find('\n', first + 1));
}

// A touch given lead by lead ('p', 'b' or 's'), written as courses of the given length.
RandomTouch touchOf(const std::string& leadCalls, std::size_t perCourse) {
    RandomTouch touch;
    for (std::size_t at = 0; at < leadCalls.size(); at += perCourse) {
        const std::string course = leadCalls.substr(at, perCourse);
        for (std::size_t i = 0; i < course.size(); ++i)
            if (course[i] != 'p')
                touch.calling += " " + std::to_string(i + 1) + (course[i] == 's' ? "s" : "");
        touch.calling += " (" + std::to_string(course.size()) + ")";
    }
    touch.leads.assign(leadCalls.begin(), leadCalls.end());
    return touch;
}

TEST(MeldunReckoning, GrandsireTouchesAgreeWithTheSirilInterpreter) {
    // The interpreter rings every lead and stops at a false row; the Meldun verdict stops
    // at rounds. Touches that come round before their end are left out.
    std::mt19937 random(20240614);
    std::map<std::string, int> compared;
    // True touches that come round at their end, beside the random ones.
    const std::pair<int, RandomTouch> known[] = {
        {5, touchOf("ppp", 3)},
        {7, touchOf("ppppp", 5)},
        {9, touchOf("ppppppp", 7)},
        {11, touchOf("ppppppppp", 9)},
        {7, touchOf("bppbbpbbpbpbppppbbpbpbbppppbppbppbbpbbpbbpbpbbpppbppbppppbpp", 5)},
        {7, touchOf("ppbpbbpbppbpbbpbppbpbbpb", 4)},
        {7, touchOf("sssbspbpssbpsspspbbpsspbsppbpbspppbpbpsp", 6)},
    };
    for (int trial = 0; trial < 160; ++trial) {
        const std::size_t knownCount = std::size(known);
        const int n = trial < static_cast<int>(knownCount) ? known[trial].first
                                                           : 5 + 2 * static_cast<int>(random() % 4);
        const RandomTouch touch = trial < static_cast<int>(knownCount)
                                      ? known[trial].second
                                      : randomTouch(random, (n + 1) / 2, true);
        if (touch.start != 0) continue;
        const std::map<char, std::string> notation = grandsireNotation(n);
        const int total = static_cast<int>(touch.leads.size()) * 2 * n;
        const std::string text = proof_helpers::meldunText("#" + std::to_string(n) + touch.calling);
        const int length = std::stoi(text);
        std::string expected;
        if (text.find("repeated rows") != std::string::npos) {
            if (text.find("Rounds occurs") != std::string::npos) continue;
            const std::size_t second = text.find(" and ", text.find("\nRows "));
            expected = std::to_string(std::stoi(text.substr(second + 5))) + " rows ending in ";
        } else if (text.find("Touch does not come round") != std::string::npos) {
            expected = std::to_string(total) + " rows ending in ";
        } else {
            if (length != total) continue;
            expected = std::to_string(total) + " rows ending in 1234567890E";
            expected.resize(expected.size() - static_cast<std::size_t>(11 - n));
        }
        const std::string verdict = sirilVerdict(n, notation, touch.leads);
        EXPECT_EQ(verdict.substr(0, expected.size()), expected) << touch.calling << "\n" << text;
        const char* sirilWord = text.find("repeated rows") != std::string::npos
                                    ? "\nTouch not completed due to false row"
                                : text.find("Touch does not come round") != std::string::npos
                                    ? "\nIs this OK?"
                                    : "\nTouch is true";
        EXPECT_NE(verdict.find(sirilWord), std::string::npos) << touch.calling << "\n" << verdict;
        ++compared[sirilWord];
    }
    // Every kind of verdict is compared.
    ASSERT_EQ(compared.size(), 3u);
    for (const auto& [verdict, count] : compared) EXPECT_GT(count, 5) << verdict;
}

TEST(MeldunReckoning, RandomMethodTouchesAgreeWithAPlainReckoning) {
    std::mt19937 random(20240613);
    int comeRound = 0, falseTouches = 0;
    const std::vector<Method> all = methods();
    for (int trial = 0; trial < 200; ++trial) {
        const Method& method = all[random() % all.size()];
        const int n = method.bells;
        const RandomTouch touch = randomTouch(random, (n + 1) / 2, method.leads.count('s') != 0);
        std::vector<std::vector<Bells>> leads;
        for (char call : touch.leads) leads.push_back(readNotation(n, method.leads.at(call)));
        const std::vector<std::vector<Bells>> start = startChanges(n);
        const Reckoning expected = reckon(n, start[touch.start], leads);

        std::string figures = "#" + std::to_string(n) + " ~o \"" + method.name + "\"";
        for (const std::string& definition : method.definitions) figures += " " + definition;
        figures += kStarts[touch.start] + touch.calling;
        const std::string text = proof_helpers::meldunText(figures);
        const std::string heading =
            std::to_string(std::abs(expected.length)) + " " + method.name + " " + stage(n) + " \n";
        EXPECT_EQ(text.substr(0, heading.size()), heading) << figures;
        if (expected.result.empty()) {
            EXPECT_EQ(text.find("round"), std::string::npos) << figures;
        } else {
            EXPECT_EQ(lastLines(text, expected.result.size()), expected.result) << figures;
        }
        comeRound += expected.length > 0 && expected.result.empty() ? 1 : 0;
        falseTouches += expected.result.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(comeRound, 10);
    EXPECT_GT(falseTouches, 10);
}

TEST(MeldunReckoning, GrandsireAndPlainBobOnThirteenToSixteenBells) {
    // The bells past twelve are written A to D, in the rows of the false-row line and in
    // place notation alike.
    std::mt19937 random(20261222);
    int falseTouches = 0;
    for (int trial = 0; trial < 80; ++trial) {
        const int n = 13 + static_cast<int>(random() % 4);
        const bool method = trial % 2 == 1;
        std::map<char, std::string> notation = grandsireNotation(n);
        std::string definitions;
        if (method) {
            // Plain Bob: x.1n or n.1 to the lead end, bobbed with 14.
            const std::string back = placeName(n);
            std::string plain;
            for (int i = 1; i < n; ++i) plain += n % 2 == 0 ? "x.1" + back + "." : back + ".1.";
            plain += n % 2 == 0 ? "x.12" : back + ".12" + back;
            const std::string bobEnd = n % 2 == 0 ? "14" : "14" + back;
            notation = {{'p', plain}, {'b', plain.substr(0, plain.rfind('.') + 1) + bobEnd}};
            definitions = " ~o \"Plain Bob\" 'p:" + plain + "' 'b:." + bobEnd + "'";
        }
        const RandomTouch touch = randomTouch(random, (n + 1) / 2, !method);
        std::vector<std::vector<Bells>> leads;
        for (char call : touch.leads) leads.push_back(readNotation(n, notation.at(call)));
        const std::vector<std::vector<Bells>> start = startChanges(n);
        const Reckoning expected = reckon(n, start[touch.start], leads);

        const std::string figures =
            "#" + std::to_string(n) + definitions + kStarts[touch.start] + touch.calling;
        const std::string text = proof_helpers::meldunText(figures);
        const std::string heading = std::to_string(std::abs(expected.length)) +
                                    (method ? " Plain Bob " : " Grandsire ") + stage(n) + " \n";
        EXPECT_EQ(text.substr(0, heading.size()), heading) << figures;
        if (expected.result.empty())
            EXPECT_EQ(text.find("round"), std::string::npos) << figures;
        else
            EXPECT_EQ(lastLines(text, expected.result.size()), expected.result) << figures;
        falseTouches += expected.result.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(falseTouches, 5);
}

TEST(MeldunReckoning, WholeExtentsRungAgainAreTrue) {
    // A 120 of Grandsire Doubles rung one to four times: each time it comes round at the
    // end of an extent, whether written out, as a named block or with a long default
    // course and the treble shown.
    const std::string extent = "2 4 6s 8 10 12s";
    struct Case {
        std::string figures;
        const char* heading;
    };
    const Case cases[] = {
        {"#5 " + extent + " (12)", "120 Grandsire Doubles \n"},
        {"#5 " + extent + " (12) " + extent + " (12)", "240 Grandsire Doubles \n"},
        {"#5 A[" + extent + " (12)] A A", "360 Grandsire Doubles \n"},
        {"#5 ~t -12 " + extent + " " + extent + " " + extent + " " + extent,
         "480 Grandsire Doubles \n"},
    };
    for (const Case& c : cases) {
        const std::string text = proof_helpers::meldunText(c.figures);
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.heading) << c.figures;
        EXPECT_EQ(text.find("round"), std::string::npos) << c.figures;
        EXPECT_EQ(text.find("repeated"), std::string::npos) << c.figures;
    }
}

}  // namespace
