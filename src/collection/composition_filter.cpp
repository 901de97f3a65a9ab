#include "collection/composition_filter.h"

#include <algorithm>

namespace {

unsigned char folded(unsigned char c) {
    const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return capital ? static_cast<unsigned char>(c + 0x20) : c;
}

// Whether the text holds the needle (already folded), ignoring case.
bool holds(const std::string& text, const std::string& needle) {
    const auto found =
        std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
            return folded(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        });
    return found != text.end();
}

}  // namespace

std::string foldCase(std::string text) {
    for (char& c : text) c = static_cast<char>(folded(static_cast<unsigned char>(c)));
    return text;
}

void CompositionFilter::setText(const std::string& text) {
    text_ = text;
    folded_ = foldCase(text);
}

bool CompositionFilter::matches(const Comp& comp, const ListEntry& entry) const {
    if (verdict && entry.verdict != verdict) return false;
    if (stage && entry.stage != *stage) return false;
    if (folded_.empty()) return true;
    return holds(entry.title, folded_) || holds(entry.composer, folded_) ||
           holds(entry.identifier, folded_) || holds(comp.comments, folded_) ||
           holds(comp.figures, folded_);
}
