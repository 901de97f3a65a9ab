#pragma once

#include <iosfwd>
#include <string_view>

#include "siril/tokeniser.h"

struct siril_settings;

// Token types of SIRIL beyond the single characters, which are their own codes.
enum siril_token_type {
    tok_newline = '\n',
    tok_number = '0',
    tok_name = 'A',
    tok_comment = 256,
    tok_string,
    tok_transposition,
    tok_place_notation,
    tok_default_assign,
    tok_and,
    tok_or,
    tok_pattern,
};

// Place notation: a leading '&' or '+' and the run of letters, digits, '.' and '-' after it.
class pn_impl : public tokeniser::basic_token {
public:
    explicit pn_impl(const char* text) : basic_token(text, tok_place_notation) {}
    int parse(const char*& pos, const char* end, token& out) const override;
};

// From the comment marker to the end of the line, the line end left for the next token.
class line_comment_impl : public tokeniser::basic_token {
public:
    explicit line_comment_impl(const char* marker) : basic_token(marker, tok_comment) {}
    int parse(const char*& pos, const char* end, token& out) const override;
};

// The SIRIL tokeniser, in the normal or the classic-compatible dialect.
class mstokeniser final : public tokeniser {
public:
    // Keeps a reference to the settings, which must outlive it.
    mstokeniser(std::istream& in, const siril_settings& settings);
    // Over a text held whole, which must outlive the tokeniser.
    mstokeniser(std::string_view text, const siril_settings& settings);

    // Throws a runtime error for a token that SIRIL does not know.
    void validate(const token& t) const override;

private:
    mstokeniser(source from, const siril_settings& settings);

    const siril_settings& settings_;
};
