#include "touch/token_problems.h"

#include <algorithm>

namespace {

// Enough to show and mark every slip of a real composition.
constexpr std::size_t kMaxUnreported = 100;
// Characters of a token shown in its message.
constexpr std::size_t kShownCharacters = 20;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

TokenProblems::TokenProblems(std::string_view figures) : figures_(figures), places_(figures) {}

void TokenProblems::add(const std::string& message, std::size_t start, std::size_t end,
                        std::string diagnostic) {
    if (diagnostic.empty() && ++unreported_ > kMaxUnreported) return;
    start = std::min(start, figures_.size());
    end = std::clamp(end, start, figures_.size());
    // A token read up to a blank (a start without its letter) ends before it.
    while (end > start + 1 && isBlank(figures_[end - 1])) --end;
    const int span = static_cast<int>(std::max<std::size_t>(1, end - start));
    problems_.push_back({message, places_.at(start), span, std::move(diagnostic)});
}

std::string TokenProblems::sourceText(std::size_t start, std::size_t end) const {
    if (start >= figures_.size() || end <= start) return {};
    std::string_view text = figures_.substr(start, end - start);
    text = text.substr(0, text.find_first_of("\r\n"));
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.size() <= kShownCharacters) return std::string(text);
    return std::string(text.substr(0, kShownCharacters)) + "...";
}
