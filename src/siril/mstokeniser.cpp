#include "siril/mstokeniser.h"

#include <cctype>

#include "siril/siril_error.h"
#include "siril/siril_settings.h"

namespace {

// ASCII is told apart without a call; other bytes go to the C library, whose locale may
// class them.
bool is_notation_character(char c) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::isalnum(static_cast<unsigned char>(c));
    return c == '.' || c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

}  // namespace

int pn_impl::parse(const char*& pos, const char* end, token& out) const {
    if (pos == end || (*pos != '&' && *pos != '+')) return no_match;
    const char* p = pos + 1;
    while (p != end && is_notation_character(*p)) ++p;
    out.text.assign(pos, p);
    out.type = tok_place_notation;
    pos = p;
    return matched;
}

int line_comment_impl::parse(const char*& pos, const char* end, token& out) const {
    const char* p = pos;
    while (p != end && *p != '\n') ++p;
    out.text.assign(pos, p);
    out.type = tok_comment;
    pos = p;
    return matched;
}

mstokeniser::mstokeniser(std::istream& in, const siril_settings& settings)
    : mstokeniser(source{&in, {}}, settings) {}

mstokeniser::mstokeniser(std::string_view text, const siril_settings& settings)
    : mstokeniser(source{nullptr, text}, settings) {}

mstokeniser::mstokeniser(source from, const siril_settings& settings)
    : tokeniser(from, false, settings.case_insensitive),
      settings_(settings),
      comment_(settings.classic ? "/" : "//"),
      pattern_("/", tok_pattern, true),
      transposition_("'", tok_transposition, true),
      string_("\"", tok_string, true),
      default_assign_("?=", tok_default_assign),
      and_("&&", tok_and),
      or_("||", tok_or),
      symmetric_pn_("&"),
      plain_pn_("+") {
    add_token(&comment_);
    if (!settings.classic) add_token(&pattern_);
    add_token(&transposition_);
    add_token(&string_);
    add_token(&default_assign_);
    add_token(&and_);
    add_token(&or_);
    add_token(&symmetric_pn_);
    add_token(&plain_pn_);
}

void mstokeniser::validate(const token& t) const {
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
    siril_error error("Unknown token in input: " + t.text);
    if (t.line > 0) error.setPlace({t.line, t.column}, t.span);
    throw error;
}
