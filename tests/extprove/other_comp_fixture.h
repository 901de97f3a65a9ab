#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "extprove/prog_comp.h"
#include "extprove/prover_script.h"
#include "output/stream.h"
#include "support/test_support.h"

// What the tests of Other and Text compositions share, on every platform.
namespace other_comp_testing {

inline std::string proofOf(Comp& comp, int form) {
    std::ostringstream text;
    Stream out(text);
    comp.output(out, form);
    return text.str();
}

inline std::unique_ptr<ProgComp> otherComp(const std::string& program, const std::string& figures) {
    auto comp = std::make_unique<ProgComp>();
    comp->program = program;
    comp->figures = figures;
    return comp;
}

// Every test runs in a fresh current folder, where the prover's files live.
class InScratchFolder : public ::testing::Test {
protected:
    // Writes the platform's script (vmprove.sh or vmprove.bat) as given.
    static void script(const std::string& text) {
        testing_support::writeFile(prover_script::kScriptName, text);
    }
    static std::vector<std::string> filesHere() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    testing_support::ScratchWorkingDirectory here_;
};

}  // namespace other_comp_testing
