#pragma once

#include <string>

namespace testing_support {

// A collection file of `count` random records of every kind (Korvit, Meldun, SIRIL, Other
// and Text), with figures that prove true, false, not round and in error, some long
// enough that proofs end out of order on several workers, some that warn on standard
// error, and random fields; the same bytes for the same seed. The Other ones name the
// example prover script's "show" and "count" programs and one it does not know; without
// `other`, Text compositions stand in their places.
std::string randomCollection(unsigned seed, int count, bool other = true);

}  // namespace testing_support
