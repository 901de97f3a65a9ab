#pragma once

#include <iosfwd>
#include <memory>

#include "siril/statement.h"

struct siril_settings;
class run_context;

// A parser over one source, handing out one statement at a time.
class parser {
public:
    virtual ~parser();
    // The next statement, or a null one at the end of the source.
    virtual statement parse() = 0;
};

// Opens a source as SIRIL. The settings must outlive the parser.
std::shared_ptr<parser> make_default_parser(std::istream& in, const siril_settings& settings);

// Executes the statements of one source in order, each parsed after the one before it has
// run; answers how many ran.
int run_statements(run_context& context, parser& source);
