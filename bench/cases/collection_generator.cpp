/*
 * Writes a reproducible run of composition records for the benchmarks. For each index it settles
 * the kind and whether a peal is wanted, draws methods until a search finds a plan that comes
 * round, has its rows judged, then formats the figures and some randomly chosen fields as one
 * record. A single generator passes through all these steps, so the number and order of draws
 * shape the output: one draw more or less changes the records after it.
 */
#include "cases/collection_generator.h"

#include <array>
#include <optional>
#include <string>

#include "cases/plan_search.h"
#include "limit/reference_proof.h"

namespace {

constexpr std::array kSurnames = {
    "Adams",   "Baldwin", "Barnes", "Bennett", "Carter", "Clarke", "Cooper", "Davies",
    "Edwards", "Ellis",   "Fisher", "Foster",  "Graham", "Hall",   "Harris", "Hughes",
    "Jackson", "James",   "Kemp",   "Knight",  "Lewis",  "Marsh",  "Mason",  "Morgan",
    "Norris",  "Owen",    "Palmer", "Parker",  "Pearce", "Price",  "Reed",   "Roberts",
    "Shaw",    "Simmons", "Taylor", "Turner",  "Walker", "Ward",   "Webb",   "Wilson"};
constexpr std::array kForenames = {"A",   "B J", "C",   "D M", "E", "F R", "G",
                                   "H W", "J",   "K L", "M",   "P", "R",   "S T"};
constexpr std::array kComments = {
    "Rung at the first attempt.",
    "Arranged from an earlier composition.",
    "Bobs only.",
    "Each part ends with the tenors together.",
    "Contains all the 56s and 65s.",
    "A quarter peal for a Sunday service.",
    "Rung for the anniversary of the dedication of the bells.",
};

struct Choice {
    Method method;
    bool siril;
};

// Korvit rings Stedman; Meldun and SIRIL Grandsire and Plain Bob, SIRIL Stedman too.
// SIRIL stops at a false row, so its peals are on stages where random true peals are
// common.
Method pick(Random& random, int kind, bool peal) {
    if (kind == 0) {
        // Seven is listed twice, so about half of these are on seven bells and a quarter each on
        // nine and eleven.
        const int bells[] = {7, 7, 9, 11};
        return stedman(bells[random.below(4)]);
    }
    if (kind == 1) {
        switch (random.below(6)) {
            case 0:
            case 1: return grandsire(7);
            case 2: return grandsire(9);
            // Six bells have only 720 different rows, which a peal would have to repeat, so peals
            // take eight.
            case 3: return plainBob(peal ? 8 : 6);
            case 4: return plainBob(8);
            default: return plainBob(random.chance(0.5) ? 10 : 12);
        }
    }
    if (peal) {
        switch (random.below(4)) {
            case 0: return stedman(11);
            case 1: return grandsire(11);
            case 2: return plainBob(10);
            default: return plainBob(12);
        }
    }
    switch (random.below(6)) {
        case 0: return stedman(7);
        case 1: return grandsire(7);
        case 2: return grandsire(9);
        case 3: return plainBob(6);
        case 4: return plainBob(8);
        default: return plainBob(10);
    }
}

// A composition that comes round: true for SIRIL and for touches, the first found for
// Korvit and Meldun peals, since random peals on seven and eight bells are all false.
Plan compose(Random& random, int kind, bool peal) {
    const std::size_t least = peal ? 5000 : 60;
    const std::size_t most = peal ? 5400 : 1500;
    const bool mustBeTrue = kind == 2 || !peal;
    // When 300 attempts fail, a new method is drawn, so one that seldom fits the bounds cannot
    // hold up the run. Nothing else ends the loop: the bounds and the methods in pick must leave
    // something to find.
    while (true) {
        const Method method = pick(random, kind, peal);
        if (auto plan = multipart(method, random, least, most, mustBeTrue, 300)) return *plan;
    }
}

std::string record(int kind, int id, const Plan& plan, const limit::BuiltInVerdict& verdict,
                   const std::string& figures, Random& random) {
    const Method& m = plan.method;
    std::string principle = m.family == Method::Family::Stedman     ? "S"
                            : m.family == Method::Family::Grandsire ? "G"
                                                                    : "P";
    // Replaces the letter whatever the method; the m field below then tells which it is.
    if (kind == 2) principle = "O";
    std::string text = "p";
    text += std::to_string(kind) + "|a" + std::to_string(id) + "|t" +
            std::to_string(verdict.length) + principle + std::to_string(m.bells) + "|c" +
            kSurnames[random.below(kSurnames.size())] + "|g" +
            kForenames[random.below(kForenames.size())] + "|f" + figures + "|";
    if (random.chance(0.4))
        text += std::string("x") + kComments[random.below(kComments.size())] + "|";
    if (random.chance(0.15)) text += "iP" + std::to_string(1 + random.below(400)) + "|";
    if (random.chance(0.2))
        text += "sThe Ringing World, " + std::to_string(1950 + random.below(70)) + "|";
    if (random.chance(0.1)) text += "n" + std::to_string(1 + random.below(200)) + "|";
    if (m.family != Method::Family::Stedman || kind == 2) text += "m" + m.name + "|";
    // Each field ends with a bar, so this one closes the record with two. Composition 2, with 5040
    // rows of Grandsire on seven, begins p1|a2|t5040G7|c.
    return text + "|";
}

}  // namespace

GeneratedCollection writeCollection(std::ostream& out, std::uint64_t seed, std::size_t count,
                                    bool keepRows) {
    Random random(seed);
    GeneratedCollection made;
    for (std::size_t i = 0; i < count; ++i) {
        const int kind = static_cast<int>(i % 3);
        // In each thirty compositions the first nine are peals, three of each kind: i = 8 gives 2
        // and is a peal, i = 9 gives 3 and is a touch.
        const bool peal = (i / 3) % 10 < 3;
        const Plan plan = compose(random, kind, peal);
        const Notation notation = kind == 2 ? Notation::Siril : builtInNotation(plan.method);
        limit::Touch rung = rows(plan, notation);
        // Judged on the built-in rows even for SIRIL, whose Stedman rows end sooner, so the
        // lengths and the false count are measured alike for each kind.
        const limit::BuiltInVerdict verdict =
            limit::builtInVerdict(rows(plan, builtInNotation(plan.method)));
        const std::string text =
            record(kind, static_cast<int>(i + 1), plan, verdict, figures(plan, notation), random);
        out << text;
        made.compositions += 1;
        made.peals += peal ? 1 : 0;
        made.falseOnes += verdict.good ? 0 : 1;
        made.bytes += text.size();
        // The last use of these rows, so they can be moved; otherwise they are dropped here and
        // memory does not grow with them.
        if (keepRows) made.rows.push_back(std::move(rung));
    }
    return made;
}
