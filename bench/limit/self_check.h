#pragma once

#include <string>

namespace limit {

// Checks the limit loop on touches whose truth is known (an extent of Plain Bob Minor,
// where every row is distinct; a touch whose last row repeats; a plain course) and against
// the plain reference on random touches of every stage it rings. Empty when all is well,
// else what failed.
std::string selfCheck();

}  // namespace limit
