#pragma once

#include <array>
#include <string>

// The syntax summaries that the Command Summary window shows, one per prover kind, in
// the order of the prover list. Lines end with carriage return and line feed, as the
// window's edit control expects. The Other summary tells how this platform's prover
// script is called.
const std::array<std::string, 5>& helpTexts();

// The summary for a prover kind; kinds outside 0 to 4 get the Korvit one.
const std::string& helpTextFor(int proverKind);

// A short worked example of each kind: figures as a ringer would type them (none for
// Other, which needs the user's own script) and what they say, in LF lines.
struct NotationExample {
    std::string title;
    std::string figures;
    std::string explanation;
};
const NotationExample& notationExample(int proverKind);

// The summary, then the example: what the Command Summary window shows, in LF lines.
std::string helpWithExample(int proverKind);
