// The --memory option: the most the rows of one proof may take.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

using testing_support::runVelmora;
using testing_support::TempDir;
using testing_support::writeFile;

// A Korvit touch of 2,000 courses: about 1.7 MiB of rows.
std::string longTouch() {
    // Builds "#7" followed by 2,000 copies of " 4 14", which is 2 + 2,000 * 5 = 10,002 characters
    // of figures.
    std::string figures = "#7";
    for (int i = 0; i < 2000; ++i) figures += " 4 14";
    return figures;
}

TEST(CliMemory, AProofPastTheBudgetStopsWithAMessage) {
    TempDir dir;
    // The record has no t field, which matters for update at the end: there is no stored length to
    // keep, and none may be added.
    writeFile(dir.file("c.cmp"), "p0|a1|f" + longTouch() + "||");
    const std::string message =
        "Error: Touch too large: its rows need more than the memory budget of 1 MiB";
    for (const char* command : {"prove", "export"}) {
        // The budget sits at index 3, and the export options are appended after it, so the same
        // arguments can be run again with a larger budget.
        std::vector<std::string> args = {command, dir.file("c.cmp"), "--memory", "1"};
        if (std::string(command) == "export")
            args.insert(args.end(), {"--format", "text", "--output", "-"});
        const auto tight = runVelmora(args);
        // For prove and export the message is part of the output and the exit status stays 0,
        // unlike check below.
        EXPECT_EQ(tight.status, 0) << command;
        EXPECT_NE(tight.out.find(message), std::string::npos) << tight.out;
        // The rows take more than 1 MiB but less than 4, so the same touch now proves without an
        // error.
        args[3] = "4";
        EXPECT_EQ(runVelmora(args).out.find("Error:"), std::string::npos) << command;
    }
    // Here the figures come from standard input, not from a collection.
    const auto figures = runVelmora({"figures", "--notation", "korvit", "--memory=1"}, longTouch());
    EXPECT_NE(figures.out.find(message), std::string::npos) << figures.out;

    // check says error (status 3) under the budget, and proves the touch above it.
    const auto tightCheck = runVelmora({"check", dir.file("c.cmp"), "--memory", "1"});
    EXPECT_EQ(tightCheck.status, 3);
    EXPECT_NE(tightCheck.out.find("error"), std::string::npos) << tightCheck.out;
    EXPECT_NE(tightCheck.out.find("Touch too large"), std::string::npos) << tightCheck.out;
    const auto roomyCheck = runVelmora({"check", dir.file("c.cmp"), "--memory", "4"});
    EXPECT_EQ(roomyCheck.status, 0) << roomyCheck.out;
    EXPECT_EQ(roomyCheck.out.find("Touch too large"), std::string::npos) << roomyCheck.out;
    // update keeps the stored length of a proof the budget stopped.
    const auto tightUpdate =
        runVelmora({"update", dir.file("c.cmp"), "--output", "-", "--memory", "1"});
    EXPECT_EQ(tightUpdate.status, 0);
    // Byte for byte the record that was read.
    EXPECT_EQ(tightUpdate.out, "p0|a1|f" + longTouch() + "||");
}

TEST(CliMemory, OnlyANumberOfMiBIsTaken) {
    TempDir dir;
    writeFile(dir.file("c.cmp"), "p1|a1|f#7 -5 (5)||");
    // 1048577 is 1024 * 1024 + 1, just past the upper end; 0 is just below the lower end of 1.
    for (const std::string mib : {"0", "x", "1048577", "", "-3"}) {
        for (const char* command : {"prove", "check"}) {
            const auto result = runVelmora({command, dir.file("c.cmp"), "--memory=" + mib});
            EXPECT_EQ(result.status, 1) << command << ' ' << mib;
            EXPECT_NE(result.err.find("invalid --memory '" + mib + "'"), std::string::npos)
                << result.err;
        }
    }
    // The siril command refuses the same value with status 1 too, but in its own words.
    const auto siril = runVelmora({"siril", "--memory=0"}, "6 bells\nprove +x\n");
    EXPECT_EQ(siril.status, 1);
    EXPECT_NE(siril.err.find("The memory for the rows of a proof must be at least 1 MiB"),
              std::string::npos)
        << siril.err;
    const auto roomy = runVelmora({"siril", "-M", "2"}, "6 bells\nprove 5 (&-1-1-1, +2)\n");
    // The block in brackets is 12 changes: the six written after & are rung out and back as 11,
    // and +2 adds one. Five times 12 gives the 60 rows.
    EXPECT_EQ(roomy.out, "60 rows ending in 123456\nTouch is true\n");
}

}  // namespace
