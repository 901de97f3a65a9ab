/*
 * Runs the limit loop on touches with known answers, then compares it with the map-based reference
 * on shuffled changes. Each check adds a line to one string when it fails and nothing otherwise,
 * so a failed check does not hide the later ones.
 */
#include "limit/self_check.h"

#include <cstdint>

#include "limit/limit_loop.h"
#include "limit/reference_proof.h"

namespace limit {

namespace {

// A true extent of Plain Bob Minor: the call at the end of each of its sixty leads.
constexpr const char* kMinorExtentCalls =
    "sssspbpbsbbpbbpbpbbsbbppbpsbbsbpsspppsbbspbpsbpbbspssppsbbps";

Touch plainBobMinor(const std::string& calls) {
    Touch touch(6);
    for (const char call : calls) {
        touch.ring("x16x16x16x16x16");
        // With the ten changes above this makes a lead of 12, so sixty calls give 720 changes and
        // 721 rows. Any letter but p and b rings the single.
        touch.ring(call == 'p' ? "x12" : call == 'b' ? "x14" : "x1234");
    }
    return touch;
}

std::string expect(bool holds, const std::string& what) {
    return holds ? "" : what + "\n";
}

}  // namespace

std::string selfCheck() {
    std::string failures;

    Touch course(6);
    course.ring("&-1-1-1,2");
    failures += expect(course.changes() == 12, "&-1-1-1,2 is not twelve changes");
    Touch plainCourse(6);
    plainCourse.ring(course, 5);
    const Verdict plain = ring(plainCourse);
    failures +=
        expect(plain.rows == 61 && plain.roundsAt == 60 && plain.repeats == 0,
               "the plain course of Plain Bob Minor does not come round true after 60 changes");

    const Verdict extent = ring(plainBobMinor(kMinorExtentCalls));
    failures += expect(extent.rows == 721 && extent.roundsAt == 720 && extent.repeats == 0,
                       "the extent of Plain Bob Minor is not 720 distinct rows");

    // Bob, bob, single, single: the last row, the 48th, is the 12th again.
    const Verdict repeat = ring(plainBobMinor("bbss"));
    failures += expect(repeat.firstRepeat == 48 && repeat.repeats == 1 && repeat.roundsAt == 0,
                       "the 48th row of bob, bob, single, single is not found to repeat");

    // Random changes on every stage, 16 bells too, against the plain reference.
    std::uint64_t seed = 16;
    auto next = [&seed] {
        // The fixed seed gives the same touches on every run. The low bits of such a generator
        // repeat after short cycles, so only the high 31 are used.
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>(seed >> 33);
    };
    for (int bells = 2; bells <= kMaxBells; ++bells) {
        Touch touch(bells);
        std::vector<Places> changes;
        for (int c = 0; c < 4; ++c) {
            Places change = rounds();
            // Shuffles only the places of this stage; those above must keep their own bells.
            for (int i = bells - 1; i > 0; --i)
                std::swap(change[static_cast<std::size_t>(i)],
                          change[next() % static_cast<unsigned>(i + 1)]);
            changes.push_back(change);
        }
        // Seven bells have only 5040 rows, so up to that stage 20000 changes are bound to repeat
        // some, and the table's handling of repeats is exercised.
        for (int i = 0; i < 20000; ++i) touch.ring(changes[next() % changes.size()]);
        failures += expect(
            ring(touch) == referenceVerdict(touch),
            "the limit loop and the reference differ on " + std::to_string(bells) + " bells");
    }
    return failures;
}

}  // namespace limit
