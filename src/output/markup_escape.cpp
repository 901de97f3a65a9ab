/*
 * Escapes text for markup in one pass over its bytes, so an ampersand it writes itself is not
 * escaped again. The two public functions differ only in whether a double quote is replaced.
 */
#include "output/markup_escape.h"

namespace {

std::string escape(const std::string& text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 128 up are negative, so the ranges below test the
        // unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (attribute)
                    out += "&quot;";
                else
                    out += c;
                break;
            default:
                if (byte >= 128)
                    out += "&#" + std::to_string(byte) + ';';
                else if (byte >= 32 || c == '\t' || c == '\n' || c == '\r')
                    out += c;
                break;
        }
    }
    return out;
}

}  // namespace

std::string escapeMarkupText(const std::string& text) {
    return escape(text, false);
}

std::string escapeMarkupAttribute(const std::string& text) {
    return escape(text, true);
}
