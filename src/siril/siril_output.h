#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Where a run writes: a stream (the terminal, a file) or a text in memory, which is filled
// in place, without a stream's set-up for each run.
class siril_output {
public:
    // Implicit, so that a stream or a text may be given wherever a run's output is asked.
    siril_output(std::ostream& stream) : stream_(&stream) {}  // NOLINT(google-explicit-constructor)
    siril_output(std::string& text) : text_(&text) {}         // NOLINT(google-explicit-constructor)

    siril_output& operator<<(std::string_view s) {
        if (stream_)
            *stream_ << s;
        else
            text_->append(s);
        return *this;
    }
    siril_output& operator<<(char c) {
        if (stream_)
            *stream_ << c;
        else
            text_->push_back(c);
        return *this;
    }
    siril_output& operator<<(int n) {
        if (stream_)
            *stream_ << n;
        else
            text_->append(std::to_string(n));
        return *this;
    }
    void flush() {
        if (stream_) stream_->flush();
    }

private:
    std::ostream* stream_ = nullptr;
    std::string* text_ = nullptr;
};
