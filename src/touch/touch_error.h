#pragma once

#include <string>

#include "model/proof_failure.h"

// A figures error: ends the proof, and the composition shows "Error: " and the message.
class TouchError : public ProofError {
public:
    explicit TouchError(const std::string& message) : ProofError(message) {}
};
