#pragma once

#include "model/comp.h"

// Compositions in the two built-in notations. Until the notations are proved, their
// output is the figures as they stand, as a Text composition shows them.
class SGComp : public Comp {
public:
    SGComp() = default;
    explicit SGComp(std::istream& in) : Comp(in) {}
    explicit SGComp(const Comp& from) : Comp(from) {}
    void output(Stream& out, int form) override;
};

class KorvitComp : public SGComp {
public:
    KorvitComp() = default;
    explicit KorvitComp(std::istream& in) : SGComp(in) {}
    explicit KorvitComp(const Comp& from) : SGComp(from) {}
    int prover() const override { return static_cast<int>(ProverKind::Korvit); }
};

class MeldunComp : public SGComp {
public:
    MeldunComp() = default;
    explicit MeldunComp(std::istream& in) : SGComp(in) {}
    explicit MeldunComp(const Comp& from) : SGComp(from) {}
    int prover() const override { return static_cast<int>(ProverKind::Meldun); }
};
