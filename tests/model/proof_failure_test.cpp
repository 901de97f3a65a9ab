/*
 * Checks how a captured exception becomes the single line shown for a failed proof. Each row holds
 * a function that throws; thrown() catches the result as a std::exception_ptr, and that same
 * pointer goes through proofFailureLine twice, once with the default wording and once with
 * ProofErrorsOnly.
 */
#include "model/proof_failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Catches everything, since some rows throw an int or a string, which no handler for
// std::exception would take.
std::exception_ptr thrown(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Each kind of thing a proof may throw, with the line every front end shows for it and
// the line of a prover that shows the words of its own errors only.
TEST(ProofFailureLine, ClassifiesEveryKindOfFailureOnce) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string anyWords;
        // Differs from anyWords when the text comes from something other than a ProofError:
        // "row::at" is replaced by the general line, while the memory message stays.
        std::string ownWordsOnly;
    };
    const Case cases[] = {
        {"a prover's error", [] { throw ProofError("Bad place: 7"); }, "Error: Bad place: 7",
         "Error: Bad place: 7"},
        {"an error that names what it was doing",
         [] { throw ProofError("Unknown symbol: touch", "proving touch"); },
         "Error proving touch: Unknown symbol: touch",
         "Error proving touch: Unknown symbol: touch"},
        {"another standard exception", [] { throw std::out_of_range("row::at"); }, "Error: row::at",
         "Caught Exception"},
        {"memory running out", [] { throw std::bad_alloc(); }, "Error: Out of memory",
         "Error: Out of memory"},
        {"a character string", [] { throw "no more rows"; }, "Error: no more rows",
         "Caught Exception"},
        {"a null character string", [] { throw static_cast<const char*>(nullptr); },
         "Caught Exception", "Caught Exception"},
        {"a std::string", [] { throw std::string("stopped"); }, "Error: stopped",
         "Caught Exception"},
        {"anything else", [] { throw 42; }, "Caught Exception", "Caught Exception"},
    };
    for (const Case& c : cases) {
        const std::exception_ptr failure = thrown(c.raise);
        EXPECT_EQ(proofFailureLine(failure), c.anyWords) << c.what;
        EXPECT_EQ(proofFailureLine(failure, FailureWords::ProofErrorsOnly), c.ownWordsOnly)
            << c.what;
    }
    // A null pointer holds no exception to rethrow, so it has to give the general line without
    // one.
    EXPECT_EQ(proofFailureLine(nullptr), "Caught Exception");
}

}  // namespace
