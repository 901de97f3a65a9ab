#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "siril/expression.h"
#include "siril/mstokeniser.h"
#include "siril/parser.h"
#include "siril/siril_settings.h"

class symbol_node;

// The SIRIL parser: collects the tokens of one statement over lines, recognises the
// statement by its first tokens and splits expressions at their loosest operator.
class msparser : public parser {
public:
    using token_range = std::vector<token>::const_iterator;

    // The tokeniser keeps a reference to the settings, which must outlive the parser.
    msparser(std::istream& in, const siril_settings& settings);
    // Over a text held whole, which must outlive the parser.
    msparser(std::string_view text, const siril_settings& settings);

    statement parse() override;
    std::optional<place> statement_place() const override { return statement_place_; }

    std::vector<token> read_statement();
    expression parse_expression(token_range first, token_range last);

    int bells() const { return bells_; }

private:
    void read_statement_into(std::vector<token>& tokens);
    statement parse_statement(const std::vector<token>& t);
    expression parse_expression_at(token_range first, token_range last, int depth);
    expression parse_list(token_range first, token_range last, int depth);
    expression parse_binary(token_range first, token_range last, token_range op, const char* name,
                            int depth, bool is_and);
    expression parse_match_block(token_range first, token_range last, int depth);
    expression parse_single(const token& t);
    expression make_single(const token& t);
    // An item of a list that is one name: the parser's node for that name where it has
    // made one, as nodes are never changed and may be shared.
    expression list_symbol(const token& t);

    // The number of bells the statements read so far set: the notations after them are
    // read on that many. Of the settings, only the tokeniser reads more.
    int bells_;
    mstokeniser tokeniser_;
    token_iterator current_;
    token_iterator end_;
    std::optional<place> statement_place_;
    std::vector<token> statement_tokens_;
    // The symbol nodes of list items made so far, placed by their name's hash: a touch's
    // lists name the same few symbols again and again.
    std::array<std::shared_ptr<const symbol_node>, 64> list_symbols_;
};

// A number token's text as an int; throws unless the whole text is a number.
int string_to_int(const std::string& text);
