#pragma once

#include <sstream>
#include <string>

#include "output/stream.h"
#include "touch/prover_comp.h"

namespace proof_helpers {

// The output of a new Korvit composition with these figures in the given form.
inline std::string outputOf(Comp& comp, int form = FormText) {
    std::ostringstream text;
    Stream out(text);
    comp.output(out, form);
    return text.str();
}

inline std::string korvitText(const std::string& figures, int form = FormText) {
    KorvitComp comp;
    comp.figures = figures;
    return outputOf(comp, form);
}

// The text form without its heading line.
inline std::string korvitFigures(const std::string& figures) {
    const std::string text = korvitText(figures);
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
}

}  // namespace proof_helpers
