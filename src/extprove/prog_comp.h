#pragma once

#include "model/comp.h"

// A composition proved by the user's own prover program ("Other"), or, with no program
// named, shown as it stands ("Text"). An Other composition hands its figures to the
// prover script (extprove/prover_script.h) on every output and shows what the prover
// wrote; the record's length, method, class and stage stay as the user entered them.
class ProgComp : public Comp {
public:
    ProgComp() = default;
    explicit ProgComp(std::istream& in) : Comp(in) {}
    explicit ProgComp(const Comp& from) : Comp(from) {}
    int prover() const override {
        return static_cast<int>(program.empty() ? ProverKind::Text : ProverKind::Other);
    }
    ProofOutcome output(Stream& out, int form) override;
    std::unique_ptr<Comp> clone() const override { return std::make_unique<ProgComp>(*this); }
};
