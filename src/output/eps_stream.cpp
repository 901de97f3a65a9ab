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

// A code that the fonts' StandardEncoding leaves without a glyph (control characters,
// most of 127 to 255) draws nothing but may still advance by the interpreter's .notdef
// width, while the box measures it as 0; it is left out, so the box always holds the text.
bool hasGlyph(char c) {
    return fonts::kStandardEncodingWidths[Stream::Courier][static_cast<unsigned char>(c)] != 0;
}

void appendShown(std::string& out, char c) {
    if (!hasGlyph(c)) return;
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
}

// A PostScript string's bytes: parentheses and backslashes escaped.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendShown(out, c);
    return out;
}

// What a figure line shows: escaped, hyphens of a rule line as underscores, nothing from
// the first bar on (the bars are drawn as columns of their own).
std::string shownText(const std::string& line, bool rule) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '|') break;
        appendShown(out, (rule && c == '-') ? '_' : c);
    }
    return out;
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

}  // namespace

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
    output_ << kProlog << "/Helvetica FF 9 SS\n";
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
    double headingUnits = textUnits(numberText);
    setFont(HelveticaBold);
    setSize(10);
    headingUnits += textUnits(title);
    widestUnits_ = std::max({widestUnits_, headingUnits, textUnits(composer)});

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

void EpsStream::layOutLine(const std::string& line) {
    const bool rule = line.find("--") != std::string::npos;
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

    output_ << y_ << " (" << shownText(line, rule) << ") MS\n";
    widestUnits_ = std::max(widestUnits_, textUnits(line));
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
    widestUnits_ = std::max({widestUnits_, textUnits(bar), textUnits(labelText)});
}
