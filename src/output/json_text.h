#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// JSON for scripts. Velmora's text is Latin-1 bytes; JSON is Unicode, so every string is
// written as UTF-8 (each byte from 128 to 255 is the character of the same code), with
// quotes, backslashes and control characters escaped: the document is valid JSON whatever
// a collection holds.
std::string jsonString(std::string_view latin1);

// One JSON object, built member by member and written on one line:
// {"position": 1, "title": "Stedman Triples"}.
class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view latin1);
    JsonObject& add(std::string_view key, const char* latin1) {
        return add(key, std::string_view(latin1));
    }
    JsonObject& add(std::string_view key, long long number);
    JsonObject& add(std::string_view key, int number) {
        return add(key, static_cast<long long>(number));
    }
    // A number, or null when there is none.
    JsonObject& add(std::string_view key, std::optional<long long> number);
    // A member whose value is already JSON (a nested object).
    JsonObject& addJson(std::string_view key, const std::string& json);

    std::string text() const { return "{" + members_ + "}"; }

private:
    void startMember(std::string_view key);

    std::string members_;
};

// Writes a JSON array of items given one at a time, each on its own line, so that a long
// list streams out as it is made: "[\n  {...},\n  {...}\n]\n", or "[]\n" when empty.
class JsonArrayWriter {
public:
    explicit JsonArrayWriter(std::ostream& out) : out_(out) {}
    void add(const std::string& json);
    // Closes the array; must be called once, after the last item.
    void finish();

private:
    std::ostream& out_;
    std::size_t items_ = 0;
};
