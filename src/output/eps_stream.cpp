#include "output/eps_stream.h"

#include <algorithm>
#include <cmath>

#include "output/font_widths.h"

namespace {

const char kProlog[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: (atend)\n"
    "%%Pages: 0\n"
    "%%Creator: velmora \n"
    "%%DocumentSuppliedResources: procset velmora\n"
    "%%DocumentNeededResources: font Courier font Helvetica font Helvetica-bold\n"
    "%%EndComments\n"
    "\n"
    "%%BeginProlog\n"
    "%%BeginResource: procset velmora\n"
    "/BD {bind def} bind def\n"
    "/SM { show moveto } BD\n"
    "/MS { exch 0 exch moveto show } BD\n"
    "/FF { findfont } BD\n"
    "/SS { scalefont setfont } BD\n"
    "%%EndResource\n"
    "%%EndProlog\n"
    "\n";

// Text is Latin-1, but the fonts' StandardEncoding shows other letters at most codes from
// 160 up ("\xe9" as "\xd8") and none at the rest ("\xf6"). A picture holding such a code
// gets fonts whose upper half is Latin-1, set up after the prolog; pictures of plain ASCII
// stay as they were.
const char kLatin1Setup[] =
    "%%BeginSetup\n"
    "/VelmoraLatin1 StandardEncoding 256 array copy def\n"
    "VelmoraLatin1 160 [/space /exclamdown /cent /sterling /currency /yen /brokenbar\n"
    "/section /dieresis /copyright /ordfeminine /guillemotleft /logicalnot /hyphen\n"
    "/registered /macron /degree /plusminus /twosuperior /threesuperior /acute /mu\n"
    "/paragraph /periodcentered /cedilla /onesuperior /ordmasculine /guillemotright\n"
    "/onequarter /onehalf /threequarters /questiondown /Agrave /Aacute /Acircumflex\n"
    "/Atilde /Adieresis /Aring /AE /Ccedilla /Egrave /Eacute /Ecircumflex /Edieresis\n"
    "/Igrave /Iacute /Icircumflex /Idieresis /Eth /Ntilde /Ograve /Oacute /Ocircumflex\n"
    "/Otilde /Odieresis /multiply /Oslash /Ugrave /Uacute /Ucircumflex /Udieresis\n"
    "/Yacute /Thorn /germandbls /agrave /aacute /acircumflex /atilde /adieresis /aring\n"
    "/ae /ccedilla /egrave /eacute /ecircumflex /edieresis /igrave /iacute /icircumflex\n"
    "/idieresis /eth /ntilde /ograve /oacute /ocircumflex /otilde /odieresis /divide\n"
    "/oslash /ugrave /uacute /ucircumflex /udieresis /yacute /thorn /ydieresis]\n"
    "putinterval\n"
    "/FF { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse }\n"
    "forall /Encoding VelmoraLatin1 def currentdict end /VelmoraLatin1Font exch definefont }\n"
    "BD\n"
    "%%EndSetup\n"
    "\n";

constexpr unsigned char kFirstLatin1Letter = 160;

bool holdsLatin1Letters(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= kFirstLatin1Letter) return true;
    return false;
}

// Heights as the standard stream writes a double: six significant digits at most.
std::string height(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The heading line is "<length> <title> by <composer>"; "by " counts only as a word, so a
// title such as "Derby Surprise Major" does not lose its second half to the composer.
std::string::size_type composerStart(const std::string& heading) {
    for (auto at = heading.find("by "); at != std::string::npos; at = heading.find("by ", at + 1))
        if (at == 0 || heading[at - 1] == ' ') return at + 3;
    return std::string::npos;
}

// A rule line (the figures' underlines, " ------", perhaps with the bars and label of a
// block after it) is drawn as an underline a point below the line above. A line that only
// holds "--" among other text, such as a comment, is text: drawn so, it would overprint the
// line above it.
bool isRuleLine(const std::string& line) {
    const std::string shown = line.substr(0, line.find('|'));
    return shown.find("--") != std::string::npos &&
           shown.find_first_not_of(" -") == std::string::npos;
}

}  // namespace

// A code without a glyph (control characters, 127 to 159, and from 160 up those that
// StandardEncoding leaves empty unless the fonts are Latin-1) draws nothing but may still
// advance by the interpreter's .notdef width, while the box measures it as 0; it is left
// out, so the box always holds the text.
bool EpsStream::hasGlyph(char c) const {
    const auto code = static_cast<unsigned char>(c);
    if (latin1_ && code >= kFirstLatin1Letter) return true;
    return fonts::kStandardEncodingWidths[Courier][code] != 0;
}

void EpsStream::appendShown(std::string& out, char c) const {
    if (!hasGlyph(c)) return;
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
}

std::string EpsStream::escaped(const std::string& text) const {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendShown(out, c);
    return out;
}

std::string EpsStream::shownLine(const std::string& line, bool rule) const {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '|') break;
        appendShown(out, (rule && c == '-') ? '_' : c);
    }
    return out;
}

EpsStream::EpsStream(std::ostream& output, int number)
    : Stream(text), output_(output), number_(number) {}

EpsStream::~EpsStream() {
    try {
        convert();
    } catch (...) {
        // A destructor must not throw; whatever was written so far stays.
    }
}

void EpsStream::convert() {
    std::string rest = text.str();
    text.str({});
    latin1_ = holdsLatin1Letters(rest);
    output_ << kProlog;
    if (latin1_) output_ << kLatin1Setup;
    output_ << "/Helvetica FF 9 SS\n";
    setFont(Helvetica);
    setSize(9);

    for (auto end = rest.rfind('\n'); end != std::string::npos; end = rest.rfind('\n')) {
        layOutLine(rest.substr(end + 1));
        rest.resize(end);
    }

    const std::string& heading = rest;
    const auto blank = heading.find(' ');
    const std::string title = heading.substr(0, blank);
    std::string composer;
    if (const auto by = composerStart(heading); by != std::string::npos)
        composer = heading.substr(by);
    else if (blank != std::string::npos)
        composer = heading.substr(blank + 1);

    // The heading counts towards the box too: the number in the font of the last line,
    // the title after it and the composer below, both in Helvetica-Bold 10.
    const std::string numberText = std::to_string(number_) + ". ";
    double headingUnits = measure(numberText);
    setFont(HelveticaBold);
    setSize(10);
    headingUnits += measure(title);
    widestUnits_ = std::max({widestUnits_, headingUnits, measure(composer)});

    y_ += 15;
    output_ << y_ << " (" << numberText << ") MS\n"
            << "/Helvetica-Bold FF 10 SS\n (" << escaped(title) << ") show\n"
            << y_ - 10 << " (" << escaped(composer) << ") MS\n";
    y_ += 10;
    const double boxWidth = std::ceil((widestUnits_ + 5000) / 1000);
    output_ << "%%Trailer\n%%BoundingBox: 0 0 " << static_cast<long long>(boxWidth) << ' ' << y_
            << "\n%%EOF\n";
    output_.flush();
}

double EpsStream::measure(const std::string& text) const {
    if (!latin1_) return textUnits(text);
    // The Latin-1 half by its glyphs, which the WinAnsi codes share from 160 up.
    const auto index = static_cast<unsigned>(font());
    double units = 0.0;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        units += code >= kFirstLatin1Letter ? fonts::kWinAnsiWidths.at(index)[code]
                                            : fonts::kStandardEncodingWidths.at(index)[code];
    }
    return units * size();
}

void EpsStream::layOutLine(const std::string& line) {
    const bool rule = isRuleLine(line);
    if (rule && !courier_) {
        output_ << "/Courier FF 10 SS\n";
        setFont(Courier);
        setSize(10);
        courier_ = true;
    }

    std::string label;
    bool barSeen = false;
    EpsMarker* touched = nullptr;
    for (std::size_t column = 0; column < line.size(); ++column) {
        const char c = line[column];
        if (c == '|') {
            if (barSeen && !label.empty()) {
                touched->label = label;
                label.clear();
            }
            barSeen = true;
            const int key = static_cast<int>(column);
            auto found = markers_.find(key);
            if (found == markers_.end())
                found = markers_.emplace(key, EpsMarker{key, y_ + 1, 0, {}}).first;
            found->second.top = y_ - 1;
            touched = &found->second;
        } else if (c != ' ' && barSeen) {
            label += c;
        }
    }
    if (!label.empty()) touched->label = label;

    output_ << y_ << " (" << shownLine(line, rule) << ") MS\n";
    widestUnits_ = std::max(widestUnits_, measure(line));
    y_ += rule ? 1 : 10;
    closeMarkers(line);
}

void EpsStream::closeMarkers(const std::string& line) {
    for (auto it = markers_.begin(); it != markers_.end();) {
        const auto column = static_cast<std::size_t>(it->first);
        if (column < line.size() && line[column] == '|') {
            ++it;
            continue;
        }
        drawMarker(it->second);
        it = markers_.erase(it);
    }
}

void EpsStream::drawMarker(const EpsMarker& marker) {
    const int d = marker.top - marker.bottom;
    const int n = static_cast<int>(std::ceil(d / 7.0));
    const std::string indent(static_cast<std::size_t>(marker.column), ' ');
    const std::string bar = indent + "|";
    if (n == 0) {
        output_ << height(marker.bottom) << " (" << bar << ") MS \n";
    } else {
        const double step = static_cast<double>(d) / n;
        for (int j = 0; j <= n; ++j)
            output_ << height(marker.bottom + j * step) << " (" << bar << ") MS \n";
    }
    const std::string labelText = indent + " " + marker.label;
    output_ << height(marker.bottom + d / 2.0) << " (" << escaped(labelText) << ") MS \n";
    // Drawn with blanks for the columns, the bar and label may reach further right than
    // the line they came from.
    widestUnits_ = std::max({widestUnits_, measure(bar), measure(labelText)});
}
