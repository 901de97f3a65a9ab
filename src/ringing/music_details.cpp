/*
 * Validates pattern texts and keeps the match counts that scores are worked out from. The
 * constructor and set both run check before storing a non-empty expression, so a stored one is
 * well formed. Counts build up through increment until reset_count clears them, and total derives
 * its figure from count on demand.
 */
#include "ringing/music_details.h"

#include <utility>

#include "ringing/bell.h"

namespace ringing {

music_details::invalid_regex::invalid_regex()
    : std::invalid_argument("Invalid musical expression supplied.") {}

music_details::music_details(std::string expression, int score) {
    if (!expression.empty() && !check(expression)) throw invalid_regex();
    expression_ = std::move(expression);
    score_ = score;
}

bool music_details::set(std::string expression, int score) {
    if (!expression.empty() && !check(expression)) throw invalid_regex();
    expression_ = std::move(expression);
    score_ = score;
    reset_count();
    return true;
}

bool music_details::check(std::string_view expression) {
    bool inBrackets = false;
    for (const char c : expression) {
        switch (c) {
            case '[':
                if (inBrackets) return false;
                inBrackets = true;
                break;
            case ']':
                if (!inBrackets) return false;
                inBrackets = false;
                break;
            case '*':
            case '?':
                if (inBrackets) return false;
                break;
            default:
                if (!bell::is_symbol(c)) return false;
        }
    }
    // A bracket left open, as in "1[23", gets through the loop and is refused only here.
    return !inBrackets;
}

int music_details::count_positions(std::string_view expression) {
    int positions = 0;
    bool inBrackets = false;
    for (const char c : expression) {
        if (c == '[') {
            inBrackets = true;
        } else if (c == ']') {
            inBrackets = false;
            // A group counts once, at its close, and the bells inside it are skipped: "1[23]*?"
            // gives 3, for the 1, the group and the '?'.
            ++positions;
        } else if (c != '*' && !inBrackets) {
            ++positions;
        }
    }
    return positions;
}

void music_details::increment(int stroke) noexcept {
    // Any other stroke, both_strokes included, counts nothing.
    if (stroke == handstroke) ++handstroke_count_;
    if (stroke == backstroke) ++backstroke_count_;
}

void music_details::reset_count() noexcept {
    handstroke_count_ = 0;
    backstroke_count_ = 0;
}

int music_details::count(int stroke) const noexcept {
    switch (stroke) {
        case handstroke: return handstroke_count_;
        case backstroke: return backstroke_count_;
        case both_strokes: return handstroke_count_ + backstroke_count_;
        default: return 0;
    }
}

long long music_details::total(int stroke) const noexcept {
    // Widened before multiplying, so 100000 matches at a score of 50000 give 5000000000 rather
    // than overflowing an int.
    return static_cast<long long>(count(stroke)) * score_;
}

}  // namespace ringing
