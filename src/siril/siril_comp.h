#pragma once

#include <string>

#include "model/comp.h"

// A composition whose figures are a SIRIL program.
class SirilComp : public Comp {
public:
    SirilComp() = default;
    explicit SirilComp(std::istream& in) : Comp(in) {}
    explicit SirilComp(const Comp& from) : Comp(from) {}
    int prover() const override { return static_cast<int>(ProverKind::Siril); }
    ProofOutcome output(Stream& out, int form) override;
    ProofOutcome outputStoppable(Stream& out, int form, std::stop_token stop) override;
    std::unique_ptr<Comp> clone() const override { return std::make_unique<SirilComp>(*this); }

    std::string title;  // written where the built-in provers write the touch's title
};
