// The built-in provers against the limit loop on the same rows: Korvit ringing Stedman,
// Meldun ringing Grandsire and Plain Bob. Each benchmark proves its compositions in the
// text form; read its "ratio" counter (support/against_limit.h explains the others) and
// the growth of the cost per row printed at the end.
//
//   Korvit/StedmanTriples/5040      a false multi-part that comes round at 5,040
//   Korvit/StedmanTriples/504000    its part rung a hundred times as often; 4989600:
//                                   990 times. Every row after the first 5,040 repeats.
//   Korvit/StedmanCinques/SIZE      random courses in four blocks rung in random order,
//                                   up to SIZE rows, most of them distinct
//   Korvit/ShortTouches             100 true touches of Stedman Triples, Caters and
//                                   Cinques, 100 to 1,500 rows each
//   Meldun/GrandsireTriples/5040    a false multi-part of bobs and singles, round at 5,040
//   Meldun/PlainBobMinor/720        a true extent
//   Meldun/PlainBobMaximus/SIZE     as StedmanCinques, in leads of Plain Bob Maximus
//   Meldun/ShortTouches             100 true touches of Grandsire Triples and Caters and of
//                                   Plain Bob Minor, Major and Royal
//   Meldun/OneLead                  100 compositions of one lead of Plain Bob Minor: what
//                                   a proof costs beyond its rows
#include "support/against_limit.h"
#include "support/bench_main.h"
#include "support/proving_cases.h"

namespace {

ProvingCase proving(const std::vector<Plan>& plans, Notation notation) {
    ProvingCase provingCase;
    for (const Plan& plan : plans) provingCase.add(plan, notation);
    return provingCase;
}

void sizes(const std::string& family, const Method& method, Notation notation) {
    for (const auto& [size, rows] :
         {std::pair{"5K", 5'000}, {"500K", 500'000}, {"5M", 5'000'000}}) {
        const auto most = static_cast<std::size_t>(rows);
        registerAgainstLimit(family + "/" + size, most, [method, most, notation] {
            return proving({longWalk(method, most)}, notation);
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Notation korvit = Notation::Korvit;
    const Notation meldun = Notation::Meldun;
    registerAgainstLimit("Korvit/StedmanTriples/5040", 5040,
                         [=] { return proving({stedmanTriples5040()}, korvit); });
    for (const std::size_t times : {100, 990}) {
        registerAgainstLimit(
            "Korvit/StedmanTriples/" + std::to_string(5040 * times), 5040 * times, [=] {
                const Plan peal = stedmanTriples5040();
                return proving({withParts(peal, peal.order.size() * times)}, korvit);
            });
    }
    sizes("Korvit/StedmanCinques", stedman(11), korvit);
    registerAgainstLimit("Korvit/ShortTouches", 50'000, [=] {
        return proving(shortTouches({stedman(7), stedman(9), stedman(11)}, 100), korvit);
    });

    registerAgainstLimit("Meldun/GrandsireTriples/5040", 5040,
                         [=] { return proving({grandsireTriples5040()}, meldun); });
    registerAgainstLimit("Meldun/PlainBobMinor/720", 720,
                         [=] { return proving({plainBobMinorExtent()}, meldun); });
    sizes("Meldun/PlainBobMaximus", plainBob(12), meldun);
    registerAgainstLimit("Meldun/ShortTouches", 50'000, [=] {
        return proving(
            shortTouches({grandsire(7), grandsire(9), plainBob(6), plainBob(8), plainBob(10)}, 100),
            meldun);
    });
    registerAgainstLimit("Meldun/OneLead", 1300,
                         [=] { return proving(std::vector<Plan>(100, oneLead()), meldun); });
    return runAgainstLimit(argc, argv);
}
