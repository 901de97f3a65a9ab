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

namespace {

// The recognisers of a dialect. They hold nothing of a source, so one set serves every
// tokeniser of that dialect: a run makes one for each source it reads.
struct siril_recognisers {
    explicit siril_recognisers(const char* comment_marker) : comment(comment_marker) {}

    line_comment_impl comment;
    tokeniser::string_token pattern{"/", tok_pattern, true};
    tokeniser::string_token transposition{"'", tok_transposition, true};
    tokeniser::string_token string{"\"", tok_string, true};
    tokeniser::basic_token default_assign{"?=", tok_default_assign};
    tokeniser::basic_token and_op{"&&", tok_and};
    tokeniser::basic_token or_op{"||", tok_or};
    pn_impl symmetric_pn{"&"};
    pn_impl plain_pn{"+"};
};

const siril_recognisers& recognisers_of(bool classic) {
    // Never destroyed: a run on another thread may still be reading as the process ends.
    static const siril_recognisers* const normal = new siril_recognisers("//");
    static const siril_recognisers* const old = new siril_recognisers("/");
    return classic ? *old : *normal;
}

}  // namespace

mstokeniser::mstokeniser(source from, const siril_settings& settings)
    : tokeniser(from, false, settings.case_insensitive), settings_(settings) {
    const siril_recognisers& r = recognisers_of(settings.classic);
    add_token(&r.comment);
    if (!settings.classic) add_token(&r.pattern);
    add_token(&r.transposition);
    add_token(&r.string);
    add_token(&r.default_assign);
    add_token(&r.and_op);
    add_token(&r.or_op);
    add_token(&r.symmetric_pn);
    add_token(&r.plain_pn);
}

void mstokeniser::refuse(const token& t) {
    siril_error error("Unknown token in input: " + t.text);
    if (t.line > 0) error.setPlace({t.line, t.column}, t.span);
    throw error;
}
