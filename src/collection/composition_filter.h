#pragma once

#include <optional>
#include <string>

#include "collection/list_entry.h"
#include "model/comp.h"

// Which compositions the collection list shows: those whose title, composer, identifier,
// comments or figures hold the text, ignoring case (Latin-1), with the verdict and on the
// stage chosen, if any.
class CompositionFilter {
public:
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    std::optional<Verdict> verdict;
    std::optional<int> stage;

    // False when every composition matches.
    bool isActive() const { return !text_.empty() || verdict || stage; }
    bool matches(const Comp& comp, const ListEntry& entry) const;

private:
    std::string text_;
    std::string folded_;  // text_ in lower case
};

// The text in lower case, for Latin-1: A-Z and the accented capitals.
std::string foldCase(std::string text);
