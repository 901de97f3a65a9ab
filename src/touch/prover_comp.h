#pragma once

#include <memory>

#include "model/comp.h"

class Block;
class ProverContext;

// A composition in one of the two built-in notations. Each output proves the figures
// afresh: parse, ring, verdict, then the figures with the calling and the result, and the
// record's length, principle and stage follow the proof.
class SGComp : public Comp {
public:
    SGComp() = default;
    explicit SGComp(std::istream& in) : Comp(in) {}
    explicit SGComp(const Comp& from) : Comp(from) {}
    ProofOutcome output(Stream& out, int form) override;
    ProofOutcome outputStoppable(Stream& out, int form, std::stop_token stop) override;

    // The notation's top block, made in the proof's own context.
    virtual std::unique_ptr<Block> makeTouch(ProverContext& context) const = 0;
};

class KorvitComp : public SGComp {
public:
    KorvitComp() = default;
    explicit KorvitComp(std::istream& in) : SGComp(in) {}
    explicit KorvitComp(const Comp& from) : SGComp(from) {}
    int prover() const override { return static_cast<int>(ProverKind::Korvit); }
    std::unique_ptr<Comp> clone() const override { return std::make_unique<KorvitComp>(*this); }
    std::unique_ptr<Block> makeTouch(ProverContext& context) const override;
};

class MeldunComp : public SGComp {
public:
    MeldunComp() = default;
    explicit MeldunComp(std::istream& in) : SGComp(in) {}
    explicit MeldunComp(const Comp& from) : SGComp(from) {}
    int prover() const override { return static_cast<int>(ProverKind::Meldun); }
    std::unique_ptr<Comp> clone() const override { return std::make_unique<MeldunComp>(*this); }
    std::unique_ptr<Block> makeTouch(ProverContext& context) const override;
};
