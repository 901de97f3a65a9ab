/*
 * Builds the compositions the benchmarks ring. Searches start from a generator seeded with a
 * constant, and a search that finds nothing throws through found, so that no benchmark runs
 * without its composition.
 */
#include "support/proving_cases.h"

#include <stdexcept>

#include "cases/plan_search.h"

namespace {

Plan found(std::optional<Plan> plan) {
    if (!plan) throw std::runtime_error("no composition found for a benchmark");
    return std::move(*plan);
}

}  // namespace

Plan stedmanTriples5040() {
    Random random(5040);
    return found(multipart(stedman(7), random, 5040, 5040, false, 100000));
}

Plan grandsireTriples5040() {
    Random random(5040);
    return found(multipart(grandsire(7), random, 5040, 5040, false, 100000));
}

Plan plainBobMinorExtent() {
    // The call at the end of each lead.
    return Plan{
        plainBob(6), {{"sssspbpbsbbpbbpbpbbsbbppbpsbbsbpsspppsbbspbpsbpbbspssppsbbps"}}, {0}};
}

Plan withParts(Plan plan, std::size_t parts) {
    // Discards the plan's former order: 3 parts give {0, 0, 0}, the first block three times.
    plan.order.assign(parts, 0);
    return plan;
}

Plan longWalk(const Method& method, std::size_t rows) {
    return randomWalk(method, 16, rows);
}

std::vector<Plan> shortTouches(const std::vector<Method>& methods, int count) {
    Random random(1500);
    std::vector<Plan> plans;
    // Three methods are taken as 0, 1, 2, 0 and so on, so the list must not be empty. The touches
    // share one generator, which makes each depend on the searches before it.
    for (int i = 0; i < count; ++i)
        plans.push_back(found(multipart(methods[static_cast<std::size_t>(i) % methods.size()],
                                        random, 100, 1500, true, 100000)));
    return plans;
}

Plan oneLead() {
    return Plan{plainBob(6), {{"p"}}, {0}};
}
