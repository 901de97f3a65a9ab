// The premises of the benchmarks, checked as a test: the limit loop finds what it must
// (limit/self_check.h), and the figures each benchmark and the generated collection give
// a prover ring the rows the limit rings for them, so that every ratio compares like with
// like. Small sizes of every kind of case; exit status 1 on any failure.
#include <iostream>
#include <sstream>
#include <string>

#include "cases/collection_generator.h"
#include "collection/comp_factory.h"
#include "limit/self_check.h"
#include "support/against_limit.h"
#include "support/proving_cases.h"

namespace {

ProvingCase proving(const std::vector<Plan>& plans, Notation notation) {
    ProvingCase provingCase;
    for (const Plan& plan : plans) provingCase.add(plan, notation);
    return provingCase;
}

// Every composition of a small generated collection against the rows it was made from.
std::string collectionMismatch() {
    std::ostringstream out;
    const GeneratedCollection made = writeCollection(out, kCollectionSeed, 90, true);
    std::istringstream in(out.str());
    for (std::size_t i = 0; i < made.rows.size(); ++i) {
        const std::unique_ptr<Comp> comp = makeComp(in);
        const int kind = comp->prover();
        const Notation notation = kind == static_cast<int>(ProverKind::Korvit)   ? Notation::Korvit
                                  : kind == static_cast<int>(ProverKind::Meldun) ? Notation::Meldun
                                                                                 : Notation::Siril;
        if (std::string failure = proofMismatch(*comp, notation, made.rows[i]); !failure.empty())
            return "generated composition " + std::to_string(i + 1) + ": " + failure;
    }
    return "";
}

}  // namespace

int main() try {
    std::string failures = limit::selfCheck();
    const std::vector<Method> leadMethods = {grandsire(7), grandsire(9), plainBob(6), plainBob(8),
                                             plainBob(10)};
    const std::vector<std::pair<const char*, ProvingCase>> cases = {
        {"Korvit Stedman Triples 5040", proving({stedmanTriples5040()}, Notation::Korvit)},
        {"Korvit Stedman Cinques 5K", proving({longWalk(stedman(11), 5000)}, Notation::Korvit)},
        {"Korvit short touches",
         proving(shortTouches({stedman(7), stedman(9), stedman(11)}, 30), Notation::Korvit)},
        {"Meldun Grandsire Triples 5040", proving({grandsireTriples5040()}, Notation::Meldun)},
        {"Meldun Plain Bob Minor 720", proving({plainBobMinorExtent()}, Notation::Meldun)},
        {"Meldun Plain Bob Maximus 5K", proving({longWalk(plainBob(12), 5000)}, Notation::Meldun)},
        {"Meldun short touches", proving(shortTouches(leadMethods, 30), Notation::Meldun)},
        {"Meldun one lead", proving({oneLead()}, Notation::Meldun)},
        {"SIRIL Plain Bob Minor 720", proving({plainBobMinorExtent()}, Notation::Siril)},
        {"SIRIL Stedman Triples 5040", proving({stedmanTriples5040()}, Notation::Siril)},
        {"SIRIL Grandsire Triples 5040", proving({grandsireTriples5040()}, Notation::Siril)},
        {"SIRIL Plain Bob Maximus 5K", proving({longWalk(plainBob(12), 5000)}, Notation::Siril)},
        {"SIRIL short touches", proving(shortTouches(leadMethods, 30), Notation::Siril)},
        {"SIRIL one lead", proving({oneLead()}, Notation::Siril)},
    };
    for (const auto& [name, provingCase] : cases)
        if (const std::string failure = firstMismatch(provingCase); !failure.empty())
            failures += std::string(name) + ", " + failure + "\n";
    if (const std::string failure = collectionMismatch(); !failure.empty())
        failures += failure + "\n";
    if (!failures.empty()) {
        std::cerr << failures;
        return 1;
    }
    std::cout << "the limit loop and every benchmark's figures agree\n";
    return 0;
} catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
}
