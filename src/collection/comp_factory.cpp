#include "collection/comp_factory.h"

#include <sstream>

#include "extprove/prog_comp.h"
#include "model/record_fields.h"
#include "siril/siril_comp.h"
#include "touch/prover_comp.h"

int currentProverKind = 0;

namespace {

// Builds the class of the kind with the given constructor arguments. A kind outside the
// known range (only a damaged file gives one) makes the plain class of the Other and Text
// kinds, which loses no field and proves nothing of its own.
template <typename... Args>
std::unique_ptr<Comp> makeOfKind(int kind, Args&&... args) {
    switch (static_cast<ProverKind>(kind)) {
        case ProverKind::Korvit: return std::make_unique<KorvitComp>(std::forward<Args>(args)...);
        case ProverKind::Meldun: return std::make_unique<MeldunComp>(std::forward<Args>(args)...);
        case ProverKind::Siril: return std::make_unique<SirilComp>(std::forward<Args>(args)...);
        case ProverKind::Other:
        case ProverKind::Text:
        default: return std::make_unique<ProgComp>(std::forward<Args>(args)...);
    }
}

}  // namespace

std::unique_ptr<Comp> makeComp(std::istream& in) {
    if (in.peek() == 'p') {
        in.get();
        // A prefix that does not read keeps the kind in force; the fields after it are
        // still read.
        readNumberField(in, currentProverKind);
    }
    return makeOfKind(currentProverKind, in);
}

std::unique_ptr<Comp> makeComp(const std::string& record) {
    std::istringstream in(record);
    return makeComp(in);
}

std::unique_ptr<Comp> makeComp(const Comp* from) {
    if (from == nullptr) return makeOfKind(currentProverKind);
    return makeOfKind(currentProverKind, *from);
}

std::unique_ptr<Comp> makeComp(ProverKind kind) {
    return makeOfKind(static_cast<int>(kind));
}

std::unique_ptr<Comp> makeComp(ProverKind kind, const Comp& from) {
    return makeOfKind(static_cast<int>(kind), from);
}

std::unique_ptr<Comp> makeNewComp(const Comp* following) {
    if (following == nullptr) return makeOfKind(currentProverKind);
    std::unique_ptr<Comp> comp = makeOfKind(following->prover());
    comp->stage = following->stage;
    if (following->prover() == static_cast<int>(ProverKind::Other))
        comp->program = following->program;
    return comp;
}
