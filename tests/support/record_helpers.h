#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "collection/comp_factory.h"
#include "model/comp.h"

namespace testing_support {

// The record as the collection file keeps it.
inline std::string written(const Comp& comp) {
    std::ostringstream out;
    comp.write(out);
    return out.str();
}

// Reading happens with a known kind unless the record carries its own prefix.
inline std::unique_ptr<Comp> read(const std::string& record, int kind = 0) {
    currentProverKind = kind;
    return makeComp(record);
}

}  // namespace testing_support
