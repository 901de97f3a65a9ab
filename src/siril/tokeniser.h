#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A line-buffered tokeniser: an ordered list of recognisers is tried at the current
// position, and where none of them matches, built-in rules make names, numbers and
// single-character tokens.

struct token {
    std::string text;
    int type = 0;  // a character's own code, or one of the tokeniser's own types
    // Where it was read: line and column (from 1; 0 when not read from a source) and how
    // many characters it took there, quotes included.
    int line = 0;
    int column = 0;
    int span = 0;
};

class tokeniser {
public:
    // A recogniser for one fixed text. Recognisers are owned by the tokeniser's subclass;
    // the tokeniser only points at them.
    class basic_token {
    public:
        enum result { matched = 0, need_more = 1, no_match = 2 };

        basic_token(const char* text, int type);
        virtual ~basic_token() = default;

        const char* text() const { return text_; }
        std::size_t text_length() const { return length_; }
        int type() const { return type_; }

        // At `pos` within [pos, end): on a match, fills `out`, advances `pos` and answers
        // matched; need_more asks for another line to be appended to the buffer.
        virtual int parse(const char*& pos, const char* end, token& out) const;

    private:
        const char* text_;
        std::size_t length_;
        int type_;
    };

    // A literal between two equal quote characters, with no escapes inside it.
    class string_token : public basic_token {
    public:
        string_token(const char* quote, int type, bool single_line);
        int parse(const char*& pos, const char* end, token& out) const override;

    private:
        char quote_;
        bool single_line_;
    };

    // Where the lines come from: a stream, or (with no stream) a text held whole in
    // memory, which must outlive the tokeniser: no stream is set up and each line is
    // copied once.
    struct source {
        std::istream* stream = nullptr;
        std::string_view text;
    };

    tokeniser(source from, bool newline_is_space, bool lower_names);
    tokeniser(std::istream& in, bool newline_is_space, bool lower_names)
        : tokeniser(source{&in, {}}, newline_is_space, lower_names) {}
    virtual ~tokeniser();
    tokeniser(const tokeniser&) = delete;
    tokeniser& operator=(const tokeniser&) = delete;

    // Recognisers are tried in the order added; at most 16.
    void add_token(const basic_token* recogniser);

    // False at the end of the input; once false, it stays false.
    bool next_token(token& out);

    // Checks a token that the parser is about to use; does nothing here.
    virtual void validate(const token& t) const;

private:
    void skip_space();
    bool read_line(bool append);
    // Appends the source's next line, without its line end; false when none is left.
    bool next_source_line(std::string& into);
    // Gives the token the place of the buffer's text from start to end.
    void place(token& out, std::size_t start, std::size_t end);

    source source_;
    std::size_t text_pos_ = 0;  // how far the text has been read
    bool newline_is_space_;
    bool lower_names_;
    // Held in place: a run makes a tokeniser for each source it reads, and a subclass
    // adds a handful of recognisers.
    static constexpr std::size_t kMostRecognisers = 16;
    std::array<const basic_token*, kMostRecognisers> recognisers_{};
    std::size_t recogniser_count_ = 0;
    // The characters some recogniser's text starts with (every one, given an empty text):
    // a token starting with any other needs no recogniser tried.
    std::array<bool, 256> starts_recogniser_{};
    std::string buffer_;
    std::size_t pos_ = 0;
    // The line of the buffer's first character, and how far places have been counted in
    // the buffer: to `counted_`, which lies on line `counted_line_`, starting at
    // `counted_line_start_`. Tokens come in order, so each character is counted once.
    int buffer_line_ = 1;
    std::size_t counted_ = 0;
    int counted_line_ = 0;
    std::size_t counted_line_start_ = 0;
};

// Reads tokens from a tokeniser; the default-made iterator is the end.
class token_iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = token;
    using difference_type = std::ptrdiff_t;
    using pointer = const token*;
    using reference = const token&;

    token_iterator() = default;
    explicit token_iterator(tokeniser& source) : source_(&source) { ++*this; }

    const token& operator*() const { return current_; }
    const token* operator->() const { return &current_; }
    // Hands over the current token, for a reader about to move on past it: moved from
    // where it is straight into the reader's own place for it.
    token&& take() { return std::move(current_); }
    token_iterator& operator++() {
        if (source_ && !source_->next_token(current_)) source_ = nullptr;
        return *this;
    }

    friend bool operator==(const token_iterator& a, const token_iterator& b) {
        return a.source_ == b.source_;
    }

private:
    tokeniser* source_ = nullptr;
    token current_;
};
