#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ringing {

// One row pattern with its score and how often it has matched at each stroke.
//
// A pattern is read from the lead: a bell symbol matches that bell, '?' any bell,
// "[...]" any one of the bells listed, and '*' a run of bells. Without a star a pattern is
// anchored at the lead only, so "12" matches every row that starts with the treble and the
// second.
class music_details {
public:
    class invalid_regex : public std::invalid_argument {
    public:
        invalid_regex();
    };

    // Strokes as counted: 0 handstroke, 1 backstroke; 2 reads both added together.
    static constexpr int handstroke = 0;
    static constexpr int backstroke = 1;
    static constexpr int both_strokes = 2;

    // A non-empty expression must pass check(), or invalid_regex is thrown.
    explicit music_details(std::string expression = {}, int score = 0);

    // Replaces the pattern and score and clears the counts; on invalid_regex nothing
    // changes.
    bool set(std::string expression, int score);

    const std::string& expression() const noexcept { return expression_; }
    int score() const noexcept { return score_; }

    // Every character a bell symbol (any of them, either case), '*', '?', '[' or ']';
    // brackets closed and not nested; no '*' or '?' inside brackets.
    static bool check(std::string_view expression);

    // The number of places the fixed elements of a pattern text take up: one for each bell
    // outside brackets, each '?' and each bracket group; stars take none.
    static int count_positions(std::string_view expression);

    void increment(int stroke) noexcept;
    void reset_count() noexcept;
    // The count for a stroke (0, 1, or 2 for both); 0 for any other value.
    int count(int stroke) const noexcept;
    // count(stroke) times the score.
    long long total(int stroke) const noexcept;

private:
    std::string expression_;
    int score_ = 0;
    int handstroke_count_ = 0;
    int backstroke_count_ = 0;
};

}  // namespace ringing
