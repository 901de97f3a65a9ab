#include "siril/msparser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <string_view>

#include "siril/expression_nodes.h"
#include "siril/name_hash.h"
#include "siril/proof.h"
#include "siril/siril_error.h"
#include "siril/statements.h"

namespace {

// Deeper nesting than this is no real touch, and would risk the stack.
constexpr int kMaxNesting = 1000;

constexpr int kLargestBells = ringing::row::max_bells;

using range = msparser::token_range;

bool opens(int type) {
    return type == '(' || type == '{';
}
bool closes(int type) {
    return type == ')' || type == '}';
}

// The bracket depth after a token: one more after an opening bracket, one less after a
// closing one.
int depth_after(int depth, const token& t) {
    if (opens(t.type)) return depth + 1;
    if (closes(t.type)) return depth - 1;
    return depth;
}

// An error at a token: its message, and the token's place when it was read from a source.
siril_error error_at(const std::string& message, const token& at) {
    siril_error error(message);
    if (at.line > 0) error.setPlace({at.line, at.column}, at.span);
    return error;
}

// The bracket that leaves a range unbalanced: the first closing one without an opening
// one before it, else the first opening one never closed. Counts the bracket pair given,
// or both kinds when open is 0.
range unbalanced(range first, range last, int open = 0, int close = 0) {
    std::vector<range> unclosed;
    for (range it = first; it != last; ++it) {
        const bool opening = open ? it->type == open : opens(it->type);
        const bool closing = open ? it->type == close : closes(it->type);
        if (opening) {
            unclosed.push_back(it);
        } else if (closing) {
            if (unclosed.empty()) return it;
            unclosed.pop_back();
        }
    }
    return unclosed.empty() ? first : unclosed.front();
}

[[noreturn]] void unmatched_brackets(range first, range last) {
    throw error_at("Syntax Error (Unmatched brackets?)", *unbalanced(first, last));
}

template <typename Node, typename... Args>
expression make(Args&&... args) {
    return expression(std::make_shared<const Node>(std::forward<Args>(args)...));
}

// The first token of the type at bracket depth 0, or last.
range find_first(range first, range last, int type) {
    int depth = 0;
    for (range it = first; it != last; ++it) {
        if (it->type == type && depth == 0) return it;
        depth = depth_after(depth, *it);
    }
    if (depth != 0) unmatched_brackets(first, last);
    return last;
}

// The last token of the type at bracket depth 0, or last.
range find_last(range first, range last, int type) {
    int depth = 0;
    range found = last;
    for (range it = first; it != last; ++it) {
        if (it->type == type && depth == 0) found = it;
        depth = depth_after(depth, *it);
    }
    if (found == last && depth != 0) unmatched_brackets(first, last);
    return found;
}

// Every token of the type at bracket depth 0, in order: the separators of a list or of
// the clauses of a match block.
std::vector<range> find_all(range first, range last, int type) {
    std::vector<range> found;
    // A list's separators are every other token: room for them all at once.
    found.reserve(static_cast<std::size_t>(last - first) / 2 + 1);
    int depth = 0;
    for (range it = first; it != last; ++it) {
        if (it->type == type && depth == 0) found.push_back(it);
        depth = depth_after(depth, *it);
    }
    return found;
}

// Whether the range is one group in the brackets given, counting only those two.
bool whole_group(range first, range last, int open, int close, const char* name) {
    if (first->type != open || (last - 1)->type != close || last - first < 2) return false;
    int depth = 0;
    for (range it = first; it != last; ++it) {
        if (it->type == open)
            ++depth;
        else if (it->type == close)
            --depth;
        if (depth == 0 && it != last - 1) return false;
    }
    if (depth != 0)
        throw error_at(std::string("Unmatched ") + name, *unbalanced(first, last, open, close));
    if (last - first == 2) throw error_at(std::string("Empty ") + name, *first);
    return true;
}

// Through a view, which compares the lengths before any characters: most names are not
// the word asked for, and differ in length from it.
bool is_name(const token& t, std::string_view text) {
    return t.type == tok_name && std::string_view(t.text) == text;
}

// A token that is a whole expression by itself: anything but an operator, a bracket, a
// number or "repeat", each of which needs more tokens beside it.
bool is_plain_single(const token& t) {
    switch (t.type) {
        case '=':
        case ',':
        case '(':
        case ')':
        case '{':
        case '}':
        case tok_or:
        case tok_and:
        case tok_number: return false;
        default: return !is_name(t, "repeat");
    }
}

}  // namespace

int string_to_int(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    for (const char* p = end; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            throw siril_error("'" + text + "' is not an integer");
    // Out-of-range numbers are held at the ends of int rather than wrapped.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

msparser::msparser(std::istream& in, const siril_settings& settings)
    : bells_(settings.bells), tokeniser_(in, settings), current_(tokeniser_) {}

msparser::msparser(std::string_view text, const siril_settings& settings)
    : bells_(settings.bells), tokeniser_(text, settings), current_(tokeniser_) {}

std::shared_ptr<parser> make_default_parser(std::istream& in, const siril_settings& settings) {
    return std::make_shared<msparser>(in, settings);
}

parser::~parser() = default;

std::vector<token> msparser::read_statement() {
    std::vector<token> tokens;
    read_statement_into(tokens);
    return tokens;
}

void msparser::read_statement_into(std::vector<token>& tokens) {
    tokens.clear();
    tokens.reserve(256);  // most statements fit without the tokens being moved as it grows
    int depth = 0;
    for (;;) {
        while (current_ != end_ && (current_->type == tok_newline || current_->type == ';' ||
                                    current_->type == tok_comment))
            ++current_;
        while (current_ != end_ &&
               ((current_->type != tok_newline && current_->type != ';') || depth > 0)) {
            const int type = current_->type;
            if (type == tok_comment || type == tok_newline) {
                ++current_;
                continue;
            }
            tokeniser_.validate(*current_);
            tokens.push_back(current_.take());
            ++current_;
            if (opens(type))
                ++depth;
            else if (closes(type) && depth > 0)
                --depth;
        }
        if (current_ == end_) break;
        if (tokens.empty() || (tokens.back().type != ',' && depth == 0)) break;
    }
}

statement msparser::parse() {
    // The statement's tokens stay in one buffer from statement to statement: it is sized
    // once a run, not once a statement.
    read_statement_into(statement_tokens_);
    const std::vector<token>& t = statement_tokens_;
    statement_place_.reset();
    if (!t.empty() && t[0].line > 0) statement_place_ = place{{t[0].line, t[0].column}, t[0].span};
    try {
        return parse_statement(t);
    } catch (siril_error& error) {
        // An error without a token of its own is the statement's.
        if (!error.place() && statement_place_)
            error.setPlace(statement_place_->at, statement_place_->span);
        throw;
    }
}

statement msparser::parse_statement(const std::vector<token>& t) {
    const std::size_t n = t.size();
    // statement -> end | quit | exit
    if (n == 0 || (n == 1 && (t[0].text == "end" || t[0].text == "quit" || t[0].text == "exit")))
        return statement();
    if (n == 2 && t[0].type == tok_number) {
        // statement -> NUMBER bells
        if (is_name(t[1], "bells")) {
            const int bells = string_to_int(t[0].text);
            if (bells > kLargestBells)
                throw error_at(
                    "Number of bells must be less than " + std::to_string(kLargestBells + 1), t[0]);
            if (bells < 2) throw error_at("Number of bells must be greater than 1", t[0]);
            bells_ = bells;
            return statement(std::make_shared<bells_stmt>(bells));
        }
        // statement -> NUMBER extents
        if (is_name(t[1], "extents"))
            return statement(std::make_shared<extents_stmt>(string_to_int(t[0].text)));
    }
    // statement -> rounds TRANSPOSITION
    if (n == 2 && is_name(t[0], "rounds") && t[1].type == tok_transposition)
        return statement(std::make_shared<rounds_stmt>(ringing::row(t[1].text)));
    // statement -> import NAME | import STRING
    if (n == 2 && is_name(t[0], "import") && (t[1].type == tok_name || t[1].type == tok_string))
        return statement(std::make_shared<import_stmt>(t[1].text));
    // statement -> prove expression
    if (n > 1 && is_name(t[0], "prove"))
        return statement(std::make_shared<prove_stmt>(parse_expression(t.begin() + 1, t.end())));
    // statement -> NAME = expression | NAME ?= expression
    if (n > 1 && t[0].type == tok_name && (t[1].type == '=' || t[1].type == tok_default_assign)) {
        definition d{t[0].text,
                     n == 2 ? make<nop_node>() : parse_expression(t.begin() + 2, t.end())};
        if (t[1].type == '=') return statement(std::make_shared<definition_stmt>(std::move(d)));
        return statement(std::make_shared<default_defn_stmt>(std::move(d)));
    }
    throw error_at("Unknown command", t[0]);
}

expression msparser::parse_expression(token_range first, token_range last) {
    return parse_expression_at(first, last, 0);
}

expression msparser::parse_expression_at(token_range first, token_range last, int depth) {
    if (depth > kMaxNesting) {
        if (first == last) throw siril_error("Expression nested too deeply");
        throw error_at("Expression nested too deeply", *first);
    }
    if (first == last) throw siril_error("Expression expected");
    // Most expressions are one symbol or notation: no operator or bracket to look for.
    if (last - first == 1 && is_plain_single(*first)) return parse_single(*first);

    // expression -> ( expression )
    if (whole_group(first, last, '(', ')', "parentheses"))
        return parse_expression_at(first + 1, last - 1, depth + 1);
    // expression -> { clauses }
    if (whole_group(first, last, '{', '}', "braces")) return parse_match_block(first, last, depth);

    // expression -> NAME = expression
    const range assign = find_first(first, last, '=');
    if (assign != last) {
        if (assign == first) throw error_at("Assignment operator needs first argument", *assign);
        if (assign - first != 1 || first->type != tok_name)
            throw error_at("First argument of assignment operator must be a variable name", *first);
        expression value = assign + 1 == last ? make<nop_node>()
                                              : parse_expression_at(assign + 1, last, depth + 1);
        return make<assign_node>(first->text, std::move(value));
    }

    // expression -> expression , expression
    if (find_first(first, last, ',') != last) return parse_list(first, last, depth);
    // expression -> expression || expression
    const range or_op = find_first(first, last, tok_or);
    if (or_op != last) return parse_binary(first, last, or_op, "||", depth, false);
    // expression -> expression && expression
    const range and_op = find_first(first, last, tok_and);
    if (and_op != last) return parse_binary(first, last, and_op, "&&", depth, true);

    // expression -> NUMBER [*] expression | repeat [*] expression
    if (first->type == tok_number || is_name(*first, "repeat")) {
        range operand = first + 1;
        if (operand != last && operand->type == '*') ++operand;
        if (operand == last) throw error_at("The repetition operator requires an argument", *first);
        const int count = first->type == tok_number ? string_to_int(first->text) : -1;
        return make<repeated_node>(count, parse_expression_at(operand, last, depth + 1));
    }

    if (last - first != 1) throw error_at("Parse error before " + first->text, *first);
    return parse_single(*first);
}

// A list nests to the right, and its right operand is parsed first: the items are parsed
// in one loop from the right, to the same effect, and kept in one node.
expression msparser::parse_list(token_range first, token_range last, int depth) {
    const std::vector<range> commas = find_all(first, last, ',');
    range start = first;
    for (std::size_t i = 0; i < commas.size(); ++i) {
        if (commas[i] == start)
            throw error_at("Binary operator \",\" needs first argument", *commas[i]);
        if (commas[i] + 1 == last)
            throw error_at("Binary operator \",\" needs second argument", *commas[i]);
        start = commas[i] + 1;
    }
    const auto item = [&](range from, range to) {
        if (to - from == 1 && depth < kMaxNesting && from->type == tok_name &&
            is_plain_single(*from) && !is_name(*from, "break"))
            return list_symbol(*from);
        return parse_expression_at(from, to, depth + 1);
    };
    std::vector<expression> items;
    items.reserve(commas.size() + 1);
    items.push_back(item(commas.back() + 1, last));
    for (std::size_t i = commas.size(); i-- > 0;) {
        const range element = i == 0 ? first : commas[i - 1] + 1;
        items.push_back(item(element, commas[i]));
    }
    std::reverse(items.begin(), items.end());
    return make<list_node>(std::move(items));
}

expression msparser::list_symbol(const token& t) {
    std::shared_ptr<const symbol_node>& made = list_symbols_[name_hash(t.text) >> 58];
    if (!made || made->name() != t.text) made = std::make_shared<const symbol_node>(t.text);
    return expression(made);
}

expression msparser::parse_binary(token_range first, token_range last, token_range op,
                                  const char* name, int depth, bool is_and) {
    const std::string quoted = std::string("Binary operator \"") + name + "\" needs ";
    if (op == first) throw error_at(quoted + "first argument", *op);
    if (op + 1 == last) throw error_at(quoted + "second argument", *op);
    expression right = parse_expression_at(op + 1, last, depth + 1);
    expression left = parse_expression_at(first, op, depth + 1);
    if (is_and) return make<and_node>(std::move(left), std::move(right));
    return make<or_node>(std::move(left), std::move(right));
}

// Clauses "test : body" or "body" (matching every row), separated by ';', are taken from
// the last one back, each becoming the otherwise-branch of the one before it.
expression msparser::parse_match_block(token_range first, token_range last, int depth) {
    const range begin = first + 1;
    range end = last - 1;
    while (end != begin && (end - 1)->type == ';') --end;
    // The clause separators, found once: cutting clauses off the end never changes which
    // ';' lie at depth 0, so a block of many clauses costs no more than its length.
    std::vector<range> semicolons;
    if (end != begin && find_last(begin, end, ';') != end) semicolons = find_all(begin, end, ';');
    expression chain;
    while (end != begin) {
        while (!semicolons.empty() && semicolons.back() >= end) semicolons.pop_back();
        const range clause = semicolons.empty() ? begin : semicolons.back() + 1;
        const range colon = find_first(clause, end, ':');
        expression test, body;
        if (colon != end) {
            test = parse_expression_at(clause, colon, depth + 1);
            body = colon + 1 == end ? make<nop_node>()
                                    : parse_expression_at(colon + 1, end, depth + 1);
        } else {
            test = make<pattern_node>(bells_, "*");
            body = parse_expression_at(clause, end, depth + 1);
        }
        chain = make<if_match_node>(std::move(test), std::move(body), std::move(chain));
        end = semicolons.empty() ? begin : semicolons.back();
        while (end != begin && (end - 1)->type == ';') --end;
    }
    if (chain.isnull()) throw error_at("Empty braces", *first);
    return chain;
}

expression msparser::parse_single(const token& t) {
    try {
        return make_single(t);
    } catch (siril_error& error) {
        if (!error.place() && t.line > 0) error.setPlace({t.line, t.column}, t.span);
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // A row, change or pattern the ringing library refuses: the same words, at the
        // token they were read from.
        throw error_at(error.what(), t);
    }
}

expression msparser::make_single(const token& t) {
    switch (t.type) {
        case tok_name:
            if (is_name(t, "break")) return make<exception_node>(script_exception::do_break);
            return make<symbol_node>(t.text);
        case tok_string: return make<string_node>(t.text);
        case tok_transposition: return make<transp_node>(bells_, t.text);
        case tok_place_notation: return make<pn_node>(bells_, t.text);
        case tok_pattern: return make<pattern_node>(bells_, t.text);
        default: throw error_at("Unknown token in input", t);
    }
}
