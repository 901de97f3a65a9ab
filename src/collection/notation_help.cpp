/*
 * Puts together the help for a prover kind: a syntax summary and a worked example, each looked up
 * by the kind in its own table. helpWithExample joins the two, first turning the summary's CR LF
 * line ends into the LF that the examples use. Both tables are static locals, built once on first
 * use and handed out by reference, so a reference stays good between calls.
 */
#include "collection/notation_help.h"

#include <array>
#include <initializer_list>

#include "extprove/prover_script.h"
#include "touch/korvit_notation.h"
#include "touch/meldun_notation.h"

namespace {

// The break goes in front of each line but the first, so "a" and "b" give a, CR LF, b; endLast
// decides whether another CR LF follows.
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

// The index is the prover kind, so the order here must match that of the examples in
// notationExample.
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
    // Tested while still signed: -1 cast to size_t would be a huge index.
    if (proverKind < 0 || proverKind >= static_cast<int>(texts.size())) return texts[0];
    return texts[static_cast<std::size_t>(proverKind)];
}

const NotationExample& notationExample(int proverKind) {
    static const std::array<NotationExample, 5> examples = {{
        {"a true 1260 of Stedman Triples",
         "#7 <2 4 6 7 10 12 14>\n4 14\n7 12\n12\n7s\n7s 12\n7\n7 14\n14\n4 10\n10 14\n2s\n"
         "2s 14\n14\n10\n4\n",
         "#7 rings seven bells. <...> heads the columns with the sixes\n"
         "that are called. Each line is one course: the numbers of its\n"
         "sixes called bob, 7s a single at the seventh six."},
        {"a true 280 of Grandsire Triples", "#7 -5\n1 (5)\n1 (5)\n1 5 (5)\n3 5 (5)\n",
         "#7 rings seven bells; -5 makes a course five leads long.\n"
         "Each line is one course: the leads called bob, then (5) for\n"
         "its length, which ends it."},
        {"the plain course of Plain Bob Minor", "6 bells\nlead = &-1-1-1, +2\nprove 5 lead\n",
         "\"lead\" names a lead: the place notation &-1-1-1, then the\n"
         "lead end +2. \"prove 5 lead\" rings five leads and says what\n"
         "it found: 60 rows ending in 123456, Touch is true."},
        {"your own prover", "",
         "With the example script examples/vmprove.sh in the folder\n"
         "Velmora runs in, the program \"show\" shows the figures as\n"
         "they were handed over."},
        {"a line in colour", "\\+Rung on 12 May\nat St Mary's\n",
         "Shows the two lines as typed, the first in red: a line\n"
         "beginning \\+ is red, \\- grey, \\= blue and \\^ violet."},
    }};
    if (proverKind < 0 || proverKind >= static_cast<int>(examples.size())) return examples[0];
    return examples[static_cast<std::size_t>(proverKind)];
}

std::string helpWithExample(int proverKind) {
    std::string text = helpTextFor(proverKind);
    // Erasing the CR leaves at on the LF, where the next search goes on.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    // The Text summary comes without a final line end; with it added, the "\n" before "Example: "
    // makes a blank line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    const NotationExample& example = notationExample(proverKind);
    text += "\nExample: " + example.title + "\n\n";
    if (!example.figures.empty()) {
        // Indented, so the figures stand apart from the words.
        std::string line;
        // A line is copied out only when its '\n' is met, so figures must end with one or their
        // last line is lost.
        for (char c : example.figures) {
            if (c != '\n') {
                line += c;
                continue;
            }
            text += "    " + line + "\n";
            line.clear();
        }
        text += "\n";
    }
    return text + example.explanation + "\n";
}
