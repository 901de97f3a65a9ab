#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/proof_outcome.h"

// The tokens one proof's parse cannot use where they stand, each with its place in the
// figures. They used to go to standard error as the parse met them; now the proof's
// outcome carries them, and the command line writes their diagnostics from there.
class TokenProblems {
public:
    // The figures the offsets count in; they must outlive this.
    explicit TokenProblems(std::string_view figures = {});

    // The token at [start, end) of the figures; the diagnostic is what the command line
    // writes for it, empty for a problem it never reported. Problems without a diagnostic
    // are kept only up to a limit: figures of pure noise must not fill the memory.
    void add(const std::string& message, std::size_t start, std::size_t end,
             std::string diagnostic);
    // The figures' text from start to end: the first line of it, and not too long to show.
    std::string sourceText(std::size_t start, std::size_t end) const;
    FiguresPlace placeOf(std::size_t offset) { return places_.at(offset); }

    const std::vector<FiguresProblem>& problems() const { return problems_; }
    std::vector<FiguresProblem> take() { return std::move(problems_); }

private:
    std::string_view figures_;
    FiguresPlaces places_;
    std::vector<FiguresProblem> problems_;
    std::size_t unreported_ = 0;
};
