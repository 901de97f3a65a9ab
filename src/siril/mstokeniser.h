#pragma once

#include <iosfwd>
#include <string_view>

#include "siril/siril_settings.h"
#include "siril/tokeniser.h"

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

    // Throws a runtime error for a token that SIRIL does not know. Here, so that the
    // parser's check of every token it reads is inlined.
    void validate(const token& t) const override {
        switch (t.type) {
            case '\n':
            case '(':
            case ')':
            case '*':
            case ',':
            case tok_number:
            case ';':
            case '=':
            case tok_name: return;
            case ':':
            case '{':
            case '}':
            case tok_pattern:
                if (!settings_.classic) return;
                break;
            default:
                if (t.type >= tok_comment && t.type <= tok_or) return;
                break;
        }
        refuse(t);
    }

private:
    mstokeniser(source from, const siril_settings& settings);
    [[noreturn]] static void refuse(const token& t);

    const siril_settings& settings_;
};
