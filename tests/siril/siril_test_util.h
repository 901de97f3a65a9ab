#pragma once

#include <sstream>
#include <string>

#include "model/proof_failure.h"
#include "siril/siril_driver.h"
#include "siril/siril_settings.h"

namespace siril_test {

// Runs a script as the composition does and gives what it wrote, or the line that says
// why it failed (after what was written) when it fails.
inline std::string run(const std::string& script, const siril_settings& settings = {}) {
    std::istringstream in(script);
    std::ostringstream out;
    try {
        run_siril(in, out, settings);
    } catch (...) {
        return out.str() + proofFailureLine(std::current_exception()) + "\n";
    }
    return out.str();
}

// Only the error message of a failing script, or "" when it does not fail.
inline std::string error_of(const std::string& script, const siril_settings& settings = {}) {
    std::istringstream in(script);
    std::ostringstream out;
    try {
        run_siril(in, out, settings);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace siril_test
