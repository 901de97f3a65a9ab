/*
 * Turns Latin-1 text and numbers into JSON by plain appending. JsonObject gathers its members in
 * one string: startMember writes the separator and the key, the overload that called it adds the
 * value, and text() supplies the braces. JsonArrayWriter sends each item straight to its stream
 * and keeps only a count. Nothing looks for duplicates, so a key added twice appears twice.
 */
#include "output/json_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (byte < 0x20) {
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xf];
    } else if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else {
        // Latin-1 code points 128 to 255 take two bytes in UTF-8.
        out += static_cast<char>(0xc0 | (byte >> 6));
        // The lead byte above carries the top two bits, this one the low six: 0xe9 becomes 0xc3
        // 0xa9.
        out += static_cast<char>(0x80 | (byte & 0x3f));
    }
}

}  // namespace

std::string jsonString(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + 2);
    out += '"';
    for (char c : latin1) appendEscaped(out, static_cast<unsigned char>(c));
    out += '"';
    return out;
}

void JsonObject::startMember(std::string_view key) {
    if (!members_.empty()) members_ += ", ";
    members_ += jsonString(key);
    members_ += ": ";
}

JsonObject& JsonObject::add(std::string_view key, std::string_view latin1) {
    startMember(key);
    members_ += jsonString(latin1);
    return *this;
}

JsonObject& JsonObject::add(std::string_view key, long long number) {
    startMember(key);
    members_ += std::to_string(number);
    return *this;
}

JsonObject& JsonObject::add(std::string_view key, std::optional<long long> number) {
    if (number) return add(key, *number);
    startMember(key);
    members_ += "null";
    return *this;
}

JsonObject& JsonObject::addJson(std::string_view key, const std::string& json) {
    startMember(key);
    members_ += json;
    return *this;
}

void JsonArrayWriter::add(const std::string& json) {
    // The separator goes before an item, not after it, so whichever item comes last leaves no
    // trailing comma.
    out_ << (items_ == 0 ? "[\n  " : ",\n  ") << json;
    ++items_;
}

// With no items add() never wrote the opening bracket, so both are written here.
void JsonArrayWriter::finish() {
    out_ << (items_ == 0 ? "[]\n" : "\n]\n");
}
