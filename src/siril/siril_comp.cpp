#include "siril/siril_comp.h"

#include <exception>
#include <sstream>

#include "output/composition_markup.h"
#include "output/stream.h"
#include "siril/siril_driver.h"

void SirilComp::output(Stream& out, int form) {
    if (figures.empty()) return;
    // The text form has no heading: the interpreter's output starts it.
    writeCompositionHeading(out, *this, form, title);
    std::string failure;
    try {
        std::istringstream in(figures);
        std::ostringstream proof;
        run_siril(in, proof);
        out << formText(form, proof.str());
        writeCompositionFooter(out, *this, form);
        return;
    } catch (const std::exception& e) {
        failure = std::string("Error: ") + e.what() + "\n";
    } catch (const std::string& text) {
        failure = text;
    } catch (const char* text) {
        failure = std::string("Error: ") + text;
    } catch (...) {
        failure = "Caught Exception";
    }
    out << formText(form, failure);
    // An export must stay well formed: close what the heading opened.
    if (form == FormXml) {
        writeXmlFooter(out);
    } else if (form == FormXhtml) {
        if (!failure.empty() && failure.back() != '\n') out << "\n";
        out << "</pre>\n<hr />\n";
    }
}
