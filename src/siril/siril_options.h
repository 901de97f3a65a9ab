#pragma once

#include <string>

#include "ringing/row.h"
#include "siril/options.h"

struct siril_settings;

// "--rounds ROW": reads its argument as a row.
class row_opt : public option {
public:
    row_opt(char letter, std::string name, std::string description, std::string argument_name,
            ringing::row& target);
    bool process(const std::string& argument, const option_parser& parser) const override;

private:
    ringing::row& target_;
};

// "--classic": switches the settings to the classic-compatible dialect.
class classic_opt : public option {
public:
    classic_opt(char letter, std::string name, std::string description, siril_settings& target);
    bool process(const std::string& argument, const option_parser& parser) const override;

private:
    siril_settings& target_;
};
