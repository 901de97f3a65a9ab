#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The line work of the printed figures of both notations. The elements of the touch
// (touch_tree.h) print through these; their printing steps live in figure_layout.cpp.

// Where the two notations differ when a course end with a single bob folds into the line
// above (its mark becoming 2, then 3) and its row is blanked again against the rows above.
struct CourseEndMerge {
    // Blanks the stored lines lack before their row text: Meldun stores every line without
    // the blank that begins a row text.
    std::size_t lineIndent = 0;
    // In finding the course's first call mark, a blank is passed over only where the
    // calling above has a blank too.
    bool markUnderBlankOnly = false;
    // Re-blanking from the back goes down to this index at most.
    std::size_t lowestReblanked = 4;
    // The bell where re-blanking stopped shows again when its index has this parity.
    int restoredParity = 0;
    // The stop may lie on the last index, and the last bell shows again only with it.
    bool lastFollowsRestore = false;
};

// Folds a course with a single bob at the same position as the course above into that
// line (the mark becomes 2, then 3), re-blanking the course end against the rows above.
// Callers skip it while the last line printed is the underline.
void mergeWithLineAbove(std::vector<std::string>& lines, std::string& courseEnd,
                        std::string& calling, const CourseEndMerge& rules);

// A block printed again right after itself: when the line above has the same length and
// ends with the same letter, the line takes that line's count before the letter plus one
// (a blank counts as one) and true is returned: the line above is to go. The count lies
// after the first rowWidth characters (the row); when it outgrows the gap, the line grows.
bool countAfterLineAbove(std::string& line, const std::string& above, std::size_t rowWidth);
