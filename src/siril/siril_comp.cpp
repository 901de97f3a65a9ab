#include "siril/siril_comp.h"

#include <exception>
#include <sstream>

#include "model/proof_failure.h"
#include "output/composition_markup.h"
#include "output/stream.h"
#include "siril/siril_driver.h"

void SirilComp::output(Stream& out, int form) {
    if (figures.empty()) return;
    // The text form has no heading: the interpreter's output starts it.
    writeCompositionHeading(out, *this, form, title);
    try {
        std::istringstream in(figures);
        std::ostringstream proof;
        run_siril(in, proof);
        out << formText(form, proof.str());
        writeCompositionFooter(out, *this, form);
        return;
    } catch (...) {
        out << formText(form, proofFailureLine(std::current_exception()) + "\n");
    }
    // An export must stay well formed: close what the heading opened.
    if (form == FormXml)
        writeXmlFooter(out);
    else if (form == FormXhtml)
        out << "</pre>\n<hr />\n";
}
