#pragma once

#include <cstddef>
#include <string_view>

// Reads the figures of a touch a character at a time, as the tokenizer wants them: a
// character as 0 to 255, or kEnd past the last, and the offset of the next one. The
// figures must outlive the cursor.
class FiguresCursor {
public:
    static constexpr int kEnd = -1;

    explicit FiguresCursor(std::string_view figures) : figures_(figures) {}

    int get() {
        if (at_ == figures_.size()) {
            triedPastEnd_ = true;
            return kEnd;
        }
        return static_cast<unsigned char>(figures_[at_++]);
    }
    int peek() {
        if (at_ == figures_.size()) {
            triedPastEnd_ = true;
            return kEnd;
        }
        return static_cast<unsigned char>(figures_[at_]);
    }
    // The characters up to the next `stop`, which is taken too, or to the end when there
    // is none (which then counts as found).
    std::string_view takeUntil(char stop) {
        const std::size_t from = at_;
        const std::size_t found = figures_.find(stop, from);
        if (found == std::string_view::npos) {
            at_ = figures_.size();
            triedPastEnd_ = true;
            return figures_.substr(from);
        }
        at_ = found + 1;
        return figures_.substr(from, found - from);
    }
    // The offset of the next character to be read.
    std::size_t offset() const { return at_; }
    // The characters from one offset up to another, as they stand in the figures.
    std::string_view text(std::size_t from, std::size_t to) const {
        return figures_.substr(from, to - from);
    }
    // A read or a look has found the end.
    bool triedPastEnd() const { return triedPastEnd_; }

private:
    std::string_view figures_;
    std::size_t at_ = 0;
    bool triedPastEnd_ = false;
};
