#pragma once

#include <cstdint>
#include <string>

#include "model/proof_failure.h"

// Every failure of the interpreter: a script it cannot parse or run, a file it cannot
// read, a limit the run reaches. The composition and the command line show it as
// "Error: " and the message, or "Error proving NAME: " and the message when it stopped
// the proof of a named symbol.
class siril_error : public ProofError {
public:
    using ProofError::ProofError;
};

// "Touch stopped: more than LIMIT WHAT": a run reached one of its limits.
inline siril_error touch_stopped(std::int64_t limit, const char* what) {
    return siril_error("Touch stopped: more than " + std::to_string(limit) + " " + what);
}
