// velmora siril: the SIRIL interpreter as a command.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "model/proof_failure.h"
#include "siril/siril_driver.h"
#include "siril/siril_settings.h"

namespace {

// Takes the one input file; a second is refused.
class input_file_opt : public option {
public:
    explicit input_file_opt(std::string& target) : option('\0', "", ""), target_(target) {}
    bool process(const std::string& argument, const option_parser& parser) const override {
        if (given_) {
            parser.error("Only one input file may be given");
            return false;
        }
        given_ = true;
        target_ = argument;
        return true;
    }

private:
    std::string& target_;
    mutable bool given_ = false;
};

}  // namespace

int runSiril(int argc, const char* const* argv) {
    // The interpreter's own texts name it "siril", whatever runs it.
    std::vector<const char*> arguments(argv, argv + argc);
    if (arguments.empty()) arguments.push_back("siril");
    arguments[0] = "siril";

    std::string path;
    siril_settings settings;
    if (!read_siril_settings(settings, static_cast<int>(arguments.size()), arguments.data(),
                             std::cout, std::cerr, std::make_unique<input_file_opt>(path)))
        return kExitUsage;

    std::string script;
    const std::string input = path.empty() ? "-" : path;
    if (auto failure = readInput(input, script)) return fileError("read", input, *failure);

    std::istringstream in(script);
    int status = kExitSuccess;
    try {
        run_siril(in, std::cout, settings);
    } catch (...) {
        // Whatever the run throws is reported: the output before it stays on standard
        // output, the line saying why it stopped goes to standard error.
        std::cout.flush();
        std::cerr << proofFailureLine(std::current_exception()) << '\n';
        status = kExitUsage;
    }
    std::cout.flush();
    return status;
}
