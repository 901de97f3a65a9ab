/*
 * Decides whether a composition passes a filter whose criteria are each optional: an unset one
 * lets everything through, and those that are set must all hold. One test reads the composition
 * alone, the other takes title, composer, stage, length and verdict from a list entry. Both search
 * text through the same case folding, byte by byte. The parsers turn typed text into numbers and
 * length ranges, and answer nullopt for text they cannot read in full.
 */
#include "collection/composition_filter.h"

#include <charconv>

#include "output/text_table.h"

namespace {

// Latin-1 case folding: the letters A-Z and the accented capitals (but the
// multiplication sign) have their small letter 32 codes on.
unsigned char foldedByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // 0xc9 becomes 0xe9. Without the exception 0xd7 would fold to 0xf7, the division sign, and the
    // two would match each other.
    if (c >= 0xc0 && c <= 0xde && c != 0xd7) return static_cast<unsigned char>(c + 32);
    return c;
}

bool containsIgnoringCase(std::string_view text, std::string_view wanted) {
    if (wanted.empty()) return true;
    if (wanted.size() > text.size()) return false;
    // The last start still leaves room for the whole wanted text: 5 bytes searched for 3 gives
    // starts 0 to 2.
    for (std::size_t start = 0; start + wanted.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < wanted.size() && foldedByte(static_cast<unsigned char>(text[start + i])) ==
                                        foldedByte(static_cast<unsigned char>(wanted[i])))
            ++i;
        if (i == wanted.size()) return true;
    }
    return false;
}

}  // namespace

std::string foldCase(std::string text) {
    for (char& c : text) c = static_cast<char>(foldedByte(static_cast<unsigned char>(c)));
    return text;
}

std::optional<long long> parseWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must reach the end of the text, so "12a" fails, as do a leading blank or plus
    // sign and a value too large for long long. A minus sign is accepted.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string storedTitle(const Comp& comp) {
    // The method title names only the principles the collection orders by; a principle
    // that the proof took from a method's name, or a Carter or Titanic touch, is named too.
    std::string name = trimmedBlanks(comp.methodTitle());
    // A title that is more than the bare stage name already names its principle. Otherwise the
    // method's name is tried first, and counts only if its first letter is the principle's.
    if (name != stageName(comp.stage)) return name;
    std::string principle;
    if (!comp.method.empty() && comp.method.front() == comp.principle)
        principle = comp.method;
    else if (comp.principle == 'C')
        principle = "Carter";
    else if (comp.principle == 'T')
        principle = "Titanic";
    return principle.empty() ? name : principle + ' ' + name;
}

std::string composerName(const Comp& comp) {
    return trimmedBlanks(comp.fullComposer());
}

// The verdict is not consulted here; only matches compares it.
bool CompositionFilter::chooses(const Comp& comp) const {
    if (kind && comp.prover() != static_cast<int>(*kind)) return false;
    if (stage && comp.stage != *stage) return false;
    if (length && !length->contains(comp.length)) return false;
    if (!composer.empty() && !containsIgnoringCase(comp.fullComposer(), composer)) return false;
    if (!match.empty()) {
        // Both strings need names of their own: the views below point into them, and would dangle
        // if made from temporaries.
        const std::string title = storedTitle(comp);
        const std::string name = comp.fullComposer();
        const std::string_view fields[] = {title, name, comp.identifier, comp.comments,
                                           comp.figures};
        bool found = false;
        for (std::string_view field : fields) found = found || containsIgnoringCase(field, match);
        if (!found) return false;
    }
    return true;
}

bool CompositionFilter::matches(const Comp& comp, const ListEntry& entry) const {
    if (verdict && entry.verdict != verdict) return false;
    // Stage and length come from the entry, while kind, comments and figures come from the
    // composition, so the caller must pass a pair that belongs together.
    if (stage && entry.stage != *stage) return false;
    if (kind && comp.prover() != static_cast<int>(*kind)) return false;
    if (length && !length->contains(entry.length)) return false;
    if (!composer.empty() && !containsIgnoringCase(entry.composer, composer)) return false;
    if (match.empty()) return true;
    const std::string_view fields[] = {entry.title, entry.composer, entry.identifier, comp.comments,
                                       comp.figures};
    for (std::string_view field : fields)
        if (containsIgnoringCase(field, match)) return true;
    return false;
}

bool CompositionFilter::empty() const {
    return match.empty() && composer.empty() && !kind && !stage && !length && !verdict;
}

std::optional<LengthRange> parseLengthRange(std::string_view text) {
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        const auto exactly = parseWholeNumber(text);
        if (!exactly) return std::nullopt;
        return LengthRange{exactly, exactly};
    }
    const std::string_view low = text.substr(0, dots);
    const std::string_view high = text.substr(dots + 2);
    LengthRange range;
    // An empty side stays unset, which leaves that end open: "5000.." has a minimum only. A side
    // that is present must parse, so "1..2..3" fails on "2..3".
    if (!low.empty() && !(range.min = parseWholeNumber(low))) return std::nullopt;
    if (!high.empty() && !(range.max = parseWholeNumber(high))) return std::nullopt;
    // Equal ends are allowed, reversed ones such as "200..100" are refused.
    if (range.min && range.max && *range.min > *range.max) return std::nullopt;
    return range;
}
