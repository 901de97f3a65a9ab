#pragma once

#include <optional>
#include <string>

#include "siril/options.h"

// An option whose text argument is kept as given, with whether it was given at all (an
// empty value is not a missing one); the command reads the text after the parse.
class given_text_opt : public option {
public:
    given_text_opt(char letter, std::string name, std::string description,
                   std::string argument_name, std::optional<std::string>& target)
        : option(letter, std::move(name), std::move(description), std::move(argument_name),
                 required_argument),
          target_(target) {}
    bool process(const std::string& argument, const option_parser&) const override {
        target_ = argument;
        return true;
    }

private:
    std::optional<std::string>& target_;
};
