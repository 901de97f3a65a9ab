// The syntax help the composition dialog shows for each built-in notation. Both read the
// same tokens (touch_token.h), so the lines of the syntax they share are written once.
#include "touch/korvit_notation.h"
#include "touch/meldun_notation.h"

namespace {

// The default length and the positions block, then, after each notation's start, course
// lengths, named blocks, the underline and comments (this last without a line end).
const char kLengthAndPositionsHelp[] =
    "-\tdefault course length \r\n"
    "<>\tcalling positions\r\n";
const char kBlocksAndCommentsHelp[] =
    "()\tcourse length\r\n"
    "[]\tnamed course/block\r\n"
    "_\tunderline\r\n"
    "{}\tcomment";

}  // namespace

const std::string& korvitSyntaxHelp() {
    static const char kOwnTokens[] =
        "KORVIT syntax\r\n"
        "#\tno of bells (default 11)\r\n"
        "~\toptions: e=Erin, c=Carter, t=Titanic,\r\n"
        "\tx=all six-ends\r\n";
    static const std::string help = kOwnTokens + std::string(kLengthAndPositionsHelp) +
                                    "!\tstart (default !4q for stedman)\r\n" +
                                    kBlocksAndCommentsHelp;
    return help;
}

const std::string& meldunSyntaxHelp() {
    static const char kOwnTokens[] =
        "MELDUN syntax\r\n"
        "#\tno of bells (default 9)\r\n"
        "~\toptions: o=other method, t=all bells\r\n"
        "\"\"\tmethod\r\n"
        "''\tdefine pn\r\n";
    static const std::string help = kOwnTokens + std::string(kLengthAndPositionsHelp) +
                                    "!\tbackstroke start (p or s)\r\n" + kBlocksAndCommentsHelp;
    return help;
}
