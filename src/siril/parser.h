#pragma once

#include <iosfwd>
#include <memory>
#include <optional>

#include "model/proof_outcome.h"
#include "siril/statement.h"

struct siril_settings;
class run_context;

// A parser over one source, handing out one statement at a time.
class parser {
public:
    virtual ~parser();
    // The next statement, or a null one at the end of the source.
    virtual statement parse() = 0;
    // Where the statement parse() answered last begins in the source, when known (its
    // first token): the place of an error it meets as it runs.
    struct place {
        FiguresPlace at;
        int span = 1;
    };
    virtual std::optional<place> statement_place() const { return std::nullopt; }
};

// Opens a source as SIRIL. The settings must outlive the parser.
std::shared_ptr<parser> make_default_parser(std::istream& in, const siril_settings& settings);

// Executes the statements of one source in order, each parsed after the one before it has
// run; answers how many ran. An error that a statement meets as it runs, and that has no
// place, gets the statement's.
int run_statements(run_context& context, parser& source);
