/*
 * Gives each thread its own choice of diagnostics stream, with std::cerr as the default.
 */
#include "model/proof_diagnostics.h"

#include <iostream>

namespace {

thread_local std::ostream* threadDiagnostics = nullptr;

}  // namespace

std::ostream& proofDiagnostics() {
    return threadDiagnostics != nullptr ? *threadDiagnostics : std::cerr;
}

ProofDiagnosticsTo::ProofDiagnosticsTo(std::ostream& stream) : previous_(threadDiagnostics) {
    threadDiagnostics = &stream;
}

ProofDiagnosticsTo::~ProofDiagnosticsTo() {
    // Restoring the earlier stream lets redirections nest, provided they end in reverse order.
    threadDiagnostics = previous_;
}
