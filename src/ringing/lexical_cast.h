#pragma once

#include <sstream>
#include <string>
#include <typeinfo>

namespace ringing {

class bad_lexical_cast : public std::bad_cast {
public:
    const char* what() const noexcept override {
        return "bad cast: source type value could not be interpreted as target";
    }
};

// Reads a whole value from text: surrounding white space is allowed, anything else that
// is left over ("12a", "0x10") or an empty text throws bad_lexical_cast.
template <typename Target>
Target lexical_cast(const std::string& text) {
    std::istringstream in(text);
    Target value{};
    if (!(in >> value)) throw bad_lexical_cast();
    in >> std::ws;
    if (!in.eof()) throw bad_lexical_cast();
    return value;
}

}  // namespace ringing
