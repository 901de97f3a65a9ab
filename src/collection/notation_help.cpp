#include "collection/notation_help.h"

#include <initializer_list>

#include "extprove/prover_script.h"
#include "touch/korvit_notation.h"
#include "touch/meldun_notation.h"

namespace {

std::string joinLines(std::initializer_list<const char*> lines, bool endLast = true) {
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        if (!first) text += "\r\n";
        text += line;
        first = false;
    }
    if (endLast) text += "\r\n";
    return text;
}

}  // namespace

const std::array<std::string, 5>& helpTexts() {
    // Built on first use: three of the texts come from functions of other files.
    static const std::array<std::string, 5> texts = {
        // The notations keep their own summaries; here every line ends, the last one too.
        korvitSyntaxHelp() + "\r\n",
        meldunSyntaxHelp() + "\r\n",
        joinLines({
            "SIRIL interpreter",
            "Don't forget to include a \"prove\" line",
        }),
        prover_script::otherKindHelpText(),
        joinLines({"Text", "Selecting text simply displays the entered text as the figures"},
                  false),
    };
    return texts;
}

const std::string& helpTextFor(int proverKind) {
    const auto& texts = helpTexts();
    if (proverKind < 0 || proverKind >= static_cast<int>(texts.size())) return texts[0];
    return texts[static_cast<std::size_t>(proverKind)];
}
