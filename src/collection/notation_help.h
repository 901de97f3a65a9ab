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
