#pragma once

#include <string>

class Comp;
class Stream;

// The per-composition heading and footer of the XML, XHTML and PDF forms, shared by every
// composition that proves its figures (and the XML element by the outside-prover kind).
// All text going into XML or XHTML is escaped here.

// The text as a form takes it: escaped for XML and XHTML, as it is for text and PDF.
std::string formText(int form, const std::string& text);

// '<composition length="..." method="..." class="..." stage="..." series="none">' with the
// composer, identifier and comments, then "<calling>". The method and stage words are
// the title's two parts (split before the stage name, its last word) with a lower-case
// first letter; the class attribute is the composition's method field.
void writeXmlHeading(Stream& out, const Comp& comp, const std::string& title);
// The same element with the three attributes given as they are to be written.
void writeXmlHeading(Stream& out, const Comp& comp, const std::string& methodAttribute,
                     const std::string& classAttribute, const std::string& stageAttribute);
void writeXmlFooter(Stream& out);

// The "[id]" paragraph, the <h3> heading with the anchor the index links to, the
// identifier and source paragraphs, then "<pre>".
void writeXhtmlHeading(Stream& out, const Comp& comp, const std::string& title);
// "</pre>", the comments paragraph, "<hr />".
void writeXhtmlFooter(Stream& out, const Comp& comp);

// Length and composer in font 0, the identifier in font 1, then font 2 spaced 10 points.
void writePdfHeading(Stream& out, const Comp& comp);
void writePdfFooter(Stream& out, const Comp& comp);

// The comments and a line feed, when there are comments.
void writeTextFooter(Stream& out, const Comp& comp);

// The heading of forms 1 to 3 (form 0 has none here) and the footer of every form.
void writeCompositionHeading(Stream& out, const Comp& comp, int form, const std::string& title);
void writeCompositionFooter(Stream& out, const Comp& comp, int form);
