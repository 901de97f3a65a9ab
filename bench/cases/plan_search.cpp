/*
 * Makes random plans, either a long walk over four blocks or one block repeated until it comes
 * round. Both build their courses with randomCourse; the repeated block is then tested by length
 * and by ringing it, and thrown away if it fails.
 */
#include "cases/plan_search.h"

#include <algorithm>

#include "limit/limit_loop.h"

std::uint64_t Random::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::string randomCourse(const Method& method, Random& random, double callRate) {
    std::string calls;
    for (int unit = 0; unit < method.courseUnits; ++unit) {
        // A plain unit takes one draw and a called one two. At a rate of 0.3, about 0.24 of the
        // units are bobs and 0.06 singles.
        if (!random.chance(callRate))
            calls += 'p';
        else
            calls += random.chance(0.2) ? 's' : 'b';
    }
    return calls;
}

Plan randomWalk(const Method& method, std::uint64_t seed, std::size_t maxRows) {
    constexpr int kBlocks = 4;
    Random random(seed);
    const std::size_t courseRows = static_cast<std::size_t>(method.courseRows());
    // At least eight blocks rung, at most twenty courses a block.
    const std::size_t perBlock = std::clamp<std::size_t>(maxRows / (courseRows * 8), 1, 20);
    Plan plan{method, {}, {}};
    for (int b = 0; b < kBlocks; ++b) {
        std::vector<std::string> courses;
        for (std::size_t c = 0; c < perBlock; ++c)
            courses.push_back(randomCourse(method, random, 0.3));
        plan.blocks.push_back(std::move(courses));
    }
    // Stedman's start and end take a few more changes.
    const std::size_t blockRows = perBlock * courseRows;
    // Stedman adds two changes before the courses and six after, which the 16 covers. With 84-row
    // courses and 10,000 rows, a block has 14 courses, or 1,176 rows, and eight are rung.
    const std::size_t refs = std::max<std::size_t>(1, (maxRows - 16) / blockRows);
    for (std::size_t i = 0; i < refs; ++i)
        plan.order.push_back(static_cast<int>(random.below(kBlocks)));
    return plan;
}

std::optional<Plan> multipart(const Method& method, Random& random, std::size_t minRows,
                              std::size_t maxRows, bool mustBeTrue, int attempts) {
    const std::size_t courseRows = static_cast<std::size_t>(method.courseRows());
    const std::size_t mostCourses = std::max<std::size_t>(1, maxRows / courseRows);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::size_t courses = 1 + random.below(std::min<std::size_t>(mostCourses, 30));
        Plan plan{method, {{}}, {}};
        for (std::size_t c = 0; c < courses; ++c)
            plan.blocks[0].push_back(
                randomCourse(method, random, random.chance(0.5) ? 0.15 : 0.35));
        plan.order = {0};
        // The parts needed to bring the block back to rounds: 1,680 rows with an order of three
        // give 5,040.
        const int parts = limit::order(blockPermutation(plan, 0));
        const std::size_t partRows = courses * courseRows;
        const std::size_t length = partRows * static_cast<std::size_t>(parts);
        // Length follows from the permutation alone, so misfits go before the costlier ringing.
        if (length < minRows || length > maxRows) continue;
        plan.order.assign(static_cast<std::size_t>(parts), 0);
        const limit::Verdict verdict = limit::ring(rows(plan, builtInNotation(method)));
        // Rejects a plan that meets rounds early. Stedman matches too: its two opening changes are
        // offset by rounds falling two changes before the last course ends.
        if (verdict.roundsAt != length) continue;
        if (mustBeTrue && verdict.repeats != 0) continue;
        return plan;
    }
    return std::nullopt;
}
