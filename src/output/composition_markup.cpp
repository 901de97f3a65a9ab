/*
 * Writes what surrounds a composition's proof in each output form: a heading before it and a
 * footer after it. The two functions at the end pick the writer by form. The XML and XHTML
 * headings leave elements open that the footer of the same form closes, so both must be called
 * with the same form, the proof text between them. Text bound for markup is escaped on the way,
 * while PDF and plain text take it as it is.
 */
#include "output/composition_markup.h"

#include <cctype>

#include "model/comp.h"
#include "output/markup_escape.h"
#include "output/stream.h"

namespace {

std::string lowerFirst(std::string word) {
    // The cast to unsigned char matters for non-ASCII bytes: tolower is undefined for the negative
    // values a signed char would give.
    if (!word.empty())
        word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    return word;
}

// Escaped text with each line feed as a line break of the page.
std::string withBreaks(const std::string& text) {
    // Escaping comes first; done afterwards, it would also escape the inserted "<br />".
    const std::string escaped = escapeMarkupText(text);
    std::string result;
    for (char c : escaped) {
        if (c == '\n')
            result += "<br />";
        else
            result += c;
    }
    return result;
}

// A stored length may be any int; its absolute value must not overflow.
std::string absoluteLength(int length) {
    const long long value = length;
    return std::to_string(value < 0 ? -value : value);
}

}  // namespace

// Leaves text for the other forms unchanged, since entities would show there as literal
// characters.
std::string formText(int form, const std::string& text) {
    return form == FormXml || form == FormXhtml ? escapeMarkupText(text) : text;
}

void writeXmlHeading(Stream& out, const Comp& comp, const std::string& title) {
    // The stage name is the title's last word; a method name may have several.
    const std::size_t blank = title.rfind(' ');
    // Without a blank, rfind gives npos, so substr takes the whole title and the stage stays
    // empty. "Plain Bob Major" gives the attributes "plain Bob" and "major".
    const std::string methodWord = title.substr(0, blank);
    const std::string stageWord =
        blank == std::string::npos ? std::string() : title.substr(blank + 1);
    writeXmlHeading(out, comp, lowerFirst(methodWord), comp.method, lowerFirst(stageWord));
}

void writeXmlHeading(Stream& out, const Comp& comp, const std::string& methodAttribute,
                     const std::string& classAttribute, const std::string& stageAttribute) {
    out << "<composition length=\"" << comp.length << " \" method=\""
        << escapeMarkupAttribute(methodAttribute) << "\" class=\""
        << escapeMarkupAttribute(classAttribute) << "\" stage=\""
        << escapeMarkupAttribute(stageAttribute) << "\" series=\"none\">\n";
    if (comp.hasComposer())
        out << "<composer name=\"" << escapeMarkupAttribute(comp.fullComposer()) << "\"/>\n";
    if (!comp.identifier.empty())
        out << "<notes>\n" << escapeMarkupText(comp.identifier) << "\n</notes>\n";
    if (!comp.comments.empty())
        out << "<notes>\n" << escapeMarkupText(comp.comments) << "\n</notes>\n";
    // Stays open for the proof's text until writeXmlFooter closes it and the composition.
    out << "<calling>\n";
}

void writeXmlFooter(Stream& out) {
    out << "</calling>\n</composition>\n";
}

void writeXhtmlHeading(Stream& out, const Comp& comp, const std::string& title) {
    out << "<p>[" << comp.id << "]</p>\n";
    // The serial is the anchor that the links of the collection's XHTML index point to, so both
    // must use the same field.
    out << "<h3><a id=\"" << comp.serial << "\" name=\"" << comp.serial << "\"></a>"
        << absoluteLength(comp.length) << ' ' << escapeMarkupText(title) << ' ';
    if (comp.hasComposer()) out << "by " << escapeMarkupText(comp.fullComposer());
    out << "</h3>\n";
    if (!comp.identifier.empty()) out << "<p>(" << escapeMarkupText(comp.identifier) << ")</p>\n";
    if (!comp.source.empty()) out << "<p><i>" << withBreaks(comp.source) << "</i></p>\n";
    // Keeps the proof's line ends and spacing on the page; writeXhtmlFooter closes it.
    out << "<pre>";
}

void writeXhtmlFooter(Stream& out, const Comp& comp) {
    out << "</pre>\n";
    if (!comp.comments.empty()) out << "<p>" << withBreaks(comp.comments) << "</p>\n";
    out << "<hr />\n";
}

void writePdfHeading(Stream& out, const Comp& comp) {
    out.setFont(Stream::HelveticaBold);
    out << comp.length << ' ' << comp.fullComposer() << '\n';
    if (!comp.identifier.empty()) {
        out.newLine();
        out.setFont(Stream::Helvetica);
        out << " (" << comp.identifier << ")\n";
    }
    out.newLine();
    out.setFont(Stream::Courier);
    out.moveDown(10);
}

void writePdfFooter(Stream& out, const Comp& comp) {
    // Returns before newLine, so a composition without comments adds nothing after its proof.
    if (comp.comments.empty()) return;
    out.newLine();
    out << comp.comments << '\n';
}

void writeTextFooter(Stream& out, const Comp& comp) {
    if (!comp.comments.empty()) out << comp.comments << '\n';
}

void writeCompositionHeading(Stream& out, const Comp& comp, int form, const std::string& title) {
    switch (form) {
        case FormXml: writeXmlHeading(out, comp, title); break;
        case FormXhtml: writeXhtmlHeading(out, comp, title); break;
        case FormPdf: writePdfHeading(out, comp); break;
        // Other forms, plain text among them, get no heading here, though their footer still
        // writes the comments.
        default: break;
    }
}

void writeCompositionFooter(Stream& out, const Comp& comp, int form) {
    switch (form) {
        case FormXml: writeXmlFooter(out); break;
        case FormXhtml: writeXhtmlFooter(out, comp); break;
        case FormPdf: writePdfFooter(out, comp); break;
        default: writeTextFooter(out, comp); break;
    }
}
