/*
 * Holds the help text of each prover kind and looks it up by the kind's number. The texts are
 * built once, when the program's static objects are initialised, and callers get references to
 * them.
 */
#include "model/notation_help.h"

#include <initializer_list>

namespace {

// Puts "\r\n" between lines and, unless endLast is false, after the last: "a" and "b" give
// "a\r\nb\r\n". The flag, not text.empty(), marks the first line, so an empty first line still
// gets its break.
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

// The position in the array is the ProverKind value, so the entries must stay in that order.
const std::array<std::string, 5> helpTexts = {
    joinLines({
        "KORVIT syntax",
        "#\tno of bells (default 11)",
        "~\toptions: e=Erin, c=Carter, t=Titanic,",
        "\tx=all six-ends",
        "-\tdefault course length ",
        "<>\tcalling positions",
        "!\tstart (default !4q for stedman)",
        "()\tcourse length",
        "[]\tnamed course/block",
        "_\tunderline",
        "{}\tcomment",
    }),
    joinLines({
        "MELDUN syntax",
        "#\tno of bells (default 9)",
        "~\toptions: o=other method, t=all bells",
        "\"\"\tmethod",
        "''\tdefine pn",
        "-\tdefault course length ",
        "<>\tcalling positions",
        "!\tbackstroke start (p or s)",
        "()\tcourse length",
        "[]\tnamed course/block",
        "_\tunderline",
        "{}\tcomment",
    }),
    joinLines({
        "SIRIL interpreter",
        "Don't forget to include a \"prove\" line",
    }),
    joinLines({
        "Other",
        "Runs an external program: writes the input data to file VMPROVE.IN, calls",
        "",
        "VMPROVE <program>",
        "",
        "then reads output from VMROVE.OUT",
        "",
        "e.g. to run a prover PROVE.COM, VMPROVE.BAT contains",
        "",
        "if \"%1\" == \"prove\" goto prove",
        "echo Unknown prover: %1 > vmprove.out",
        "goto exit",
        ":prove",
        "prove < vmprove.in > vmprove.out",
        "goto exit",
        ":exit",
    }),
    joinLines({"Text", "Selecting text simply displays the entered text as the figures"}, false),
};

// A number outside 0 to 4 gets the first text, so -1 and 5 both show the KORVIT help.
const std::string& helpTextFor(int proverKind) {
    if (proverKind < 0 || proverKind >= static_cast<int>(helpTexts.size())) return helpTexts[0];
    return helpTexts[static_cast<std::size_t>(proverKind)];
}
