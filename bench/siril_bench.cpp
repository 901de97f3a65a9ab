// The SIRIL interpreter against the limit loop on the same rows, each composition a whole
// run of the interpreter with the default definitions, proved in the text form as a SIRIL
// composition is. The compositions are those of bench_touch_prove written in SIRIL, so
// the two programs' figures compare too. A SIRIL proof stops at its first false row; the
// figures ask for as many extents as their most repeated row needs, so that every row is
// rung. Read the "ratio" counter (support/against_limit.h explains the others).
//
//   Siril/PlainBobMinor/720        a true extent
//   Siril/StedmanTriples/5040      Korvit's false multi-part, ending at rounds
//   Siril/GrandsireTriples/5040    Meldun's false multi-part
//   Siril/PlainBobMaximus/SIZE     Meldun's random courses, up to SIZE rows
//   Siril/ShortTouches             Meldun's 100 true short touches: the cost of a run
//   Siril/OneLead                  100 runs of one lead of Plain Bob Minor
#include "support/against_limit.h"
#include "support/bench_main.h"
#include "support/proving_cases.h"

namespace {

ProvingCase siril(const std::vector<Plan>& plans) {
    ProvingCase provingCase;
    for (const Plan& plan : plans) provingCase.add(plan, Notation::Siril);
    return provingCase;
}

}  // namespace

int main(int argc, char** argv) {
    registerAgainstLimit("Siril/PlainBobMinor/720", 720,
                         [] { return siril({plainBobMinorExtent()}); });
    registerAgainstLimit("Siril/StedmanTriples/5040", 5040,
                         [] { return siril({stedmanTriples5040()}); });
    registerAgainstLimit("Siril/GrandsireTriples/5040", 5040,
                         [] { return siril({grandsireTriples5040()}); });
    for (const auto& [size, rows] :
         {std::pair{"5K", 5'000}, {"500K", 500'000}, {"5M", 5'000'000}}) {
        const auto most = static_cast<std::size_t>(rows);
        registerAgainstLimit(std::string("Siril/PlainBobMaximus/") + size, most,
                             [most] { return siril({longWalk(plainBob(12), most)}); });
    }
    registerAgainstLimit("Siril/ShortTouches", 50'000, [] {
        return siril(shortTouches(
            {grandsire(7), grandsire(9), plainBob(6), plainBob(8), plainBob(10)}, 100));
    });
    registerAgainstLimit("Siril/OneLead", 1300,
                         [] { return siril(std::vector<Plan>(100, oneLead())); });
    return runAgainstLimit(argc, argv);
}
