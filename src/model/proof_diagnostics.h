#pragma once

#include <ostream>

// Where proofs write their warnings (the touch provers' "Unexpected Token"): standard
// error, unless the calling thread has a stream of its own for them. A composition proved
// on a worker keeps its warnings with its output, so they reach standard error in
// collection order, as one thread proving in turn writes them.
std::ostream& proofDiagnostics();

// Sends this thread's proof warnings to the stream while it lives.
class ProofDiagnosticsTo {
public:
    explicit ProofDiagnosticsTo(std::ostream& stream);
    ~ProofDiagnosticsTo();
    ProofDiagnosticsTo(const ProofDiagnosticsTo&) = delete;
    ProofDiagnosticsTo& operator=(const ProofDiagnosticsTo&) = delete;

private:
    std::ostream* previous_;
};
