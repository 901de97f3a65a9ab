#include "siril/siril_comp.h"

#include <cstdlib>
#include <exception>
#include <sstream>

#include "output/markup_escape.h"
#include "output/stream.h"
#include "siril/siril_driver.h"

namespace {

std::string withBreaks(const std::string& escaped) {
    std::string text;
    for (char c : escaped) {
        if (c == '\n')
            text += "<br />";
        else
            text += c;
    }
    return text;
}

// The title splits at its first blank into a method word and a stage word, each with a
// lower-case first letter.
std::pair<std::string, std::string> titleWords(const std::string& title) {
    const std::size_t blank = title.find(' ');
    std::string method = title.substr(0, blank);
    std::string stage = blank == std::string::npos ? std::string() : title.substr(blank + 1);
    for (std::string* word : {&method, &stage})
        if (!word->empty())
            (*word)[0] = static_cast<char>(std::tolower(static_cast<unsigned char>((*word)[0])));
    return {method, stage};
}

}  // namespace

// The per-composition heading that the prover compositions share.
void SirilComp::writeHeading(Stream& out, int form) const {
    switch (form) {
        case FormXml: {
            const auto [methodWord, stageWord] = titleWords(title);
            out << "<composition length=\"" << std::to_string(length) << " \" method=\""
                << escapeMarkupAttribute(methodWord) << "\" class=\""
                << escapeMarkupAttribute(method) << "\" stage=\""
                << escapeMarkupAttribute(stageWord) << "\" series=\"none\">\n";
            if (hasComposer())
                out << "<composer name=\"" << escapeMarkupAttribute(fullComposer()) << "\"/>\n";
            if (!identifier.empty())
                out << "<notes>\n" << escapeMarkupText(identifier) << "\n</notes>\n";
            if (!comments.empty())
                out << "<notes>\n" << escapeMarkupText(comments) << "\n</notes>\n";
            out << "<calling>\n";
            break;
        }
        case FormXhtml:
            out << "<p>[" << std::to_string(id) << "]</p>\n<h3><a id=\"" << std::to_string(serial)
                << "\" name=\"" << std::to_string(serial) << "\"></a>"
                << std::to_string(std::abs(length)) << " " << escapeMarkupText(title) << " ";
            if (hasComposer()) out << "by " << escapeMarkupText(fullComposer());
            out << "</h3>\n";
            if (!identifier.empty()) out << "<p>(" << escapeMarkupText(identifier) << ")</p>\n";
            if (!source.empty())
                out << "<p><i>" << withBreaks(escapeMarkupText(source)) << "</i></p>\n";
            out << "<pre>";
            break;
        case FormPdf:
            out.setFont(0);
            out << std::to_string(length) << " " << fullComposer() << "\n";
            if (!identifier.empty()) {
                out.newLine();
                out.setFont(1);
                out << " (" << identifier << ")\n";
            }
            out.newLine();
            out.setFont(2);
            out.moveDown(10);
            break;
        default: break;
    }
}

void SirilComp::writeFooter(Stream& out, int form) const {
    switch (form) {
        case FormXml: out << "</calling>\n</composition>\n"; break;
        case FormXhtml:
            out << "</pre>\n";
            if (!comments.empty())
                out << "<p>" << withBreaks(escapeMarkupText(comments)) << "</p>\n";
            out << "<hr />\n";
            break;
        case FormText:
            if (!comments.empty()) out << comments << "\n";
            break;
        case FormPdf:
            if (!comments.empty()) {
                out.newLine();
                out << comments << "\n";
            }
            break;
        default: break;
    }
}

void SirilComp::output(Stream& out, int form) {
    if (figures.empty()) return;
    writeHeading(out, form);
    const bool markup = form == FormXml || form == FormXhtml;
    std::string failure;
    try {
        std::istringstream in(figures);
        std::ostringstream proof;
        run_siril(in, proof);
        out << (markup ? escapeMarkupText(proof.str()) : proof.str());
        writeFooter(out, form);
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
    out << (markup ? escapeMarkupText(failure) : failure);
    // An export must stay well formed: close what the heading opened.
    if (form == FormXml) {
        out << "</calling>\n</composition>\n";
    } else if (form == FormXhtml) {
        if (!failure.empty() && failure.back() != '\n') out << "\n";
        out << "</pre>\n<hr />\n";
    }
}
