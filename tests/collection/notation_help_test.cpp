#include "collection/notation_help.h"

#include <gtest/gtest.h>

#include "extprove/prover_script.h"

namespace {

TEST(NotationHelp, TextsAreTheCommandSummaryTextsWithWindowsLineEnds) {
    EXPECT_EQ(helpTexts()[0],
              "KORVIT syntax\r\n#\tno of bells (default 11)\r\n"
              "~\toptions: e=Erin, c=Carter, t=Titanic,\r\n\tx=all six-ends\r\n"
              "-\tdefault course length \r\n<>\tcalling positions\r\n"
              "!\tstart (default !4q for stedman)\r\n()\tcourse length\r\n"
              "[]\tnamed course/block\r\n_\tunderline\r\n{}\tcomment\r\n");
    EXPECT_EQ(helpTexts()[1],
              "MELDUN syntax\r\n#\tno of bells (default 9)\r\n"
              "~\toptions: o=other method, t=all bells\r\n\"\"\tmethod\r\n''\tdefine pn\r\n"
              "-\tdefault course length \r\n<>\tcalling positions\r\n"
              "!\tbackstroke start (p or s)\r\n()\tcourse length\r\n"
              "[]\tnamed course/block\r\n_\tunderline\r\n{}\tcomment\r\n");
    EXPECT_EQ(helpTexts()[2], "SIRIL interpreter\r\nDon't forget to include a \"prove\" line\r\n");
    // How the prover script is called differs by platform.
    EXPECT_EQ(helpTexts()[3], prover_script::otherKindHelpText());
    EXPECT_EQ(helpTexts()[3].rfind("Other\r\n", 0), 0u);
    // The Text summary alone has no final line end.
    EXPECT_EQ(helpTexts()[4],
              "Text\r\nSelecting text simply displays the entered text as the figures");
}

TEST(NotationHelp, KindsOutsideTheListFallBackToTheFirstText) {
    EXPECT_EQ(&helpTextFor(2), &helpTexts()[2]);
    EXPECT_EQ(&helpTextFor(-1), &helpTexts()[0]);
    EXPECT_EQ(&helpTextFor(5), &helpTexts()[0]);
}

}  // namespace
