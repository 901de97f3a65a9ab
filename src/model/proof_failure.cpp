/*
 * Turns an exception that escaped a proof into the line a user reads, by rethrowing it and letting
 * the order of the catch clauses classify it, and recognises outcomes that ended because a stop
 * was requested.
 */
#include "model/proof_failure.h"

#include <new>

namespace {

const char* const kUnknownFailure = "Caught Exception";

std::string errorLine(const std::string& message, const std::string& during = {}) {
    return (during.empty() ? std::string("Error: ") : "Error " + during + ": ") + message;
}

}  // namespace

std::string proofFailureLine(std::exception_ptr failure, FailureWords words) {
    if (!failure) return kUnknownFailure;
    const bool any = words == FailureWords::Any;
    try {
        std::rethrow_exception(failure);
    } catch (const ProofError& error) {
        // Must precede the std::exception clause, which would also catch a ProofError and lose its
        // `during`.
        return errorLine(error.what(), error.during());
    } catch (const std::bad_alloc&) {
        // Whatever the prover, the user must learn why the proof stopped.
        return errorLine("Out of memory");
    } catch (const std::exception& error) {
        if (any) return errorLine(error.what());
    } catch (const char* text) {
        if (any && text != nullptr) return errorLine(text);
    } catch (const std::string& text) {
        if (any) return errorLine(text);
    } catch (...) {
    }
    return kUnknownFailure;
}

bool endedByStop(const ProofOutcome& outcome, const std::stop_token& stop) {
    // An outcome keeps only text, so the message, already without "Error: ", is compared with a
    // fresh ProofStopped's.
    return stop.stop_requested() && outcome.verdict == Verdict::Error &&
           outcome.error == ProofStopped().what();
}
