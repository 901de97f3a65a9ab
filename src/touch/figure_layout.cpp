/*
 * Builds the printed figures as a growing list of text lines. Block::print writes the opening and
 * closing lines around printChildren, which prints the elements below in ringing order. One Row is
 * passed by reference through them all and carries the bells from element to element, while the
 * position counts changes to tell which children false rows can concern. The shared context_ keeps
 * the previous course end and whether an underline stands last, so each line depends on those
 * printed before it. Two free functions fold a new line into the one above.
 */
#include "touch/figure_layout.h"

#include <algorithm>
#include <limits>

#include "touch/prover_context.h"
#include "touch/row_store.h"
#include "touch/touch_tree.h"

// How the elements of a touch lay out its printed figures: the opening row and heading,
// each block's children or its one line, the closing lines, a course end folded into the
// line above and a block counted after the line above.

namespace {

// Reading past the end gives a blank, so lines of different lengths compare as if padded.
char at(const std::string& text, std::size_t index) {
    return index < text.size() ? text[index] : ' ';
}

}  // namespace

// Only the length and the final letter are compared, not the rows, and the result keeps this
// line's own row. On true the caller must remove the line above, whose count has been carried
// over; on false the line is unchanged.
bool countAfterLineAbove(std::string& line, const std::string& above, std::size_t rowWidth) {
    if (line.size() < 2 || rowWidth + 1 >= line.size() || above.size() != line.size() ||
        above.back() != line.back())
        return false;
    // The count lives between the row and the letter; it never spills into the row.
    const std::size_t last = line.size() - 2;
    // The field between row and letter, at least one character wide by the test above. Two wide, a
    // blank field becomes " 2", " 9" becomes "10", and "99" becomes "100", which makes the line
    // one character longer.
    std::string count = above.substr(rowWidth, line.size() - 1 - rowWidth);
    std::size_t k = last - rowWidth;
    for (;;) {
        char& c = count[k];
        if (c == '9') {
            c = '0';
            // Every digit was a 9, so the number gains a place in front.
            if (k == 0) {
                count.insert(0, 1, '1');
                break;
            }
            --k;
            continue;
        }
        if (c >= '0' && c <= '8')
            ++c;
        else
            c = c == ' ' && k == count.size() - 1 ? '2' : '1';  // the first repeat shows 2
        break;
    }
    line = line.substr(0, rowWidth) + count + line.back();
    return true;
}

void mergeWithLineAbove(std::vector<std::string>& lines, std::string& courseEnd,
                        std::string& calling, const CourseEndMerge& rules) {
    // Past this test the width is at least 1, which the subtraction for the last index below
    // relies on.
    if (lines.empty() || courseEnd.empty()) return;
    // A character of a stored line at an index of the course end's text.
    auto rowAt = [&](const std::string& line, std::size_t i) {
        return i < rules.lineIndent ? ' ' : at(line, i - rules.lineIndent);
    };
    const std::string& above = lines.back();
    const std::size_t width = courseEnd.size();
    const std::string callingAbove =
        above.size() > width + 1 ? above.substr(width + 1) : std::string();
    // A mark at index 2 of the calling above rules out the merge, so a call at that index is never
    // counted.
    if (callingAbove.size() != 2 && at(callingAbove, 2) != ' ') return;
    std::size_t j = 0;
    // Finds the first mark of the new calling. With markUnderBlankOnly the search also stops under
    // a mark of the line above, and the next test then gives up because calling[j] is a blank.
    while (j < calling.size() && calling[j] == ' ' &&
           (!rules.markUnderBlankOnly || at(callingAbove, j) == ' '))
        ++j;
    // Both lines must have a call at index j, and it must be the last thing in the calling above.
    // A '3' there is not counted further. Nothing has been changed up to here, so giving up leaves
    // both lines as they were.
    if (j == calling.size() || calling[j] != '-' || callingAbove.size() != j + 1 ||
        (callingAbove[j] != '-' && callingAbove[j] != '2'))
        return;
    // With " -" above and " - -" here, j is 1 and the result is " 2 -"; a '2' above would give " 3
    // -". Whatever stood before j in the line above is kept.
    calling =
        callingAbove.substr(0, j) + (callingAbove[j] == '-' ? '2' : '3') + calling.substr(j + 1);
    // Copied before pop_back, which ends the life of the string that above refers to.
    std::string rowAbove(width, ' ');
    for (std::size_t i = 0; i < width; ++i) rowAbove[i] = rowAt(above, i);
    lines.pop_back();

    // The bells blanked against the course end above show again: this line replaces it.
    for (std::size_t k = width; k-- > 0 && courseEnd[k] == ' ';) courseEnd[k] = rowAbove[k];

    // The reference row: the last row line left (underlines start with hyphens), with its
    // blanks filled from the nearest line above that shows a bell there.
    std::string reference(width, ' ');
    std::size_t referenceLine = lines.size();
    while (referenceLine-- > 0)
        if (at(lines[referenceLine], 1) != '-') break;
    // When no row line is found, the countdown wraps round to the largest value, this test fails
    // and the reference stays blank.
    if (referenceLine < lines.size()) {
        for (std::size_t i = 0; i < width; ++i) reference[i] = rowAt(lines[referenceLine], i);
        for (std::size_t i = 1; i < width; ++i) {
            if (reference[i] != ' ') continue;
            for (std::size_t m = referenceLine; m-- > 0;) {
                const char c = rowAt(lines[m], i);
                if (c != ' ' && c != '-') {
                    reference[i] = c;
                    break;
                }
            }
        }
    }

    // Blank again, from the back, the bells that stand as in the reference row.
    const std::size_t last = width - 1;
    // Works from the back and stops at the first bell that differs from the reference.
    // lowestReblanked has to be at least 1, since k is unsigned and cannot go below 0 to end the
    // loop.
    std::size_t k = last;
    for (; k >= rules.lowestReblanked; --k) {
        if (courseEnd[k] == ' ') continue;
        if (courseEnd[k] == reference[k] && (k == last || courseEnd[k + 1] == ' ')) {
            courseEnd[k] = ' ';
            continue;
        }
        break;
    }
    // The blank tail starts at i, and its first bell is shown again when the parity of i fits.
    // With width 8, i at 6 and restoredParity 0, bell 6 comes back and so does bell 7, the last.
    // Without lastFollowsRestore the last bell comes back whenever i is just before it, whatever
    // the parity, but is not restored when i is itself the last.
    const std::size_t i = k + 1;
    const bool restore = static_cast<int>(i % 2) == rules.restoredParity &&
                         (rules.lastFollowsRestore ? i <= last : i < last);
    if (restore) courseEnd[i] = reference[i];
    if ((restore || !rules.lastFollowsRestore) && i + 1 == last) courseEnd[last] = reference[last];
}

// Touch

void Touch::printSixEnds(Lines&, Row&, bool) {}

// Block

void Block::print(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                  bool topLevel) {
    // This listing takes the place of the figures altogether and returns before printed_ is set.
    if (topLevel && context_.listAllEnds) {
        printSixEnds(lines, row, true);
        return;
    }
    printTexts(lines, topLevel);
    std::size_t startLine = 0;
    if (topLevel) {
        // The start row, which the first course end is blanked against, with the heading
        // of the calling positions.
        lines.emplace_back();
        // A lead-in, when set, replaces the start for both the opening row and the position: a
        // lead-in of 2 changes begins at -2, a start of 3 changes at 3.
        const ChangeRun& opening = context_.leadIn.isSet() ? context_.leadIn : context_.start;
        row = Row::fromChanges(context_.rows.changes(), opening.changes());
        context_.previousCourseEnd = row;
        // Kept as an index, because references into lines do not survive its growth.
        startLine = lines.size();
        lines.push_back(startRowLine(row));
        // Positions count from rounds: a lead-in rings before it.
        position = context_.leadIn.isSet()
                       ? -static_cast<long long>(context_.leadIn.changes().size())
                       : static_cast<long long>(context_.start.changes().size());
    }
    printBody(lines, row, position, falseRows, topLevel);
    if (topLevel) {
        finishFigures(lines, startLine);
        lines.emplace_back();
        // Asked only after the body is printed, since printChildren may have called clearName on a
        // repeated part.
        for (Block* block : context_.namedBlocks())
            if (block->isNamed() && block->isSingleCourse()) lines.push_back(block->describe());
        std::string message = startMessage();
        if (!message.empty()) lines.push_back(std::move(message));
    }
    printed_ = true;
}

void Block::printTexts(Lines& lines, bool) {
    for (const std::string& text : texts_) lines.push_back(text);
}

std::string Block::startRowLine(const Row& row) {
    std::string line = rowText(row, nullptr);
    if (context_.positions) line += context_.positions->callHeading();
    return line;
}

void Block::printBody(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                      bool topLevel) {
    printChildren(lines, row, position, falseRows, topLevel);
}

void Block::finishFigures(Lines&, std::size_t) {}

std::string Block::startMessage() const {
    return {};
}

std::string Block::rowText(const Row& row, const Row* previous) const {
    return row.text(context_.rows, previous);
}

std::size_t Block::storedIndent() const {
    return 0;
}

void Block::noteCourseEnd(const std::string&) {}

void Block::printAsOneLine(Lines& lines, Row& row, const std::string& indent,
                           const std::string& mark, bool counted) {
    // Moves the caller's row on by the whole block at once, so the next element continues from
    // this block's end.
    row = row.multiply(this->row());
    const std::string courseEnd = rowText(row, &context_.previousCourseEnd);
    noteCourseEnd(courseEnd);
    const std::string rowPart = indent + courseEnd;
    std::string line = rowPart + context_.gapText + mark;
    // Stored lines lack their first storedIndent() characters. The line above gets them back as
    // blanks for the comparison, so that both lines have their columns in the same places.
    const std::size_t dropped = storedIndent();
    if (counted && !lines.empty() &&
        countAfterLineAbove(line, std::string(dropped, ' ') + lines.back(), rowPart.size()))
        lines.pop_back();
    lines.push_back(line.substr(std::min(dropped, line.size())));
    // A row line now stands last. printChildren reads this flag to keep a closing underline out of
    // a block's bar.
    context_.underlineShown = false;
    context_.previousCourseEnd = row;
}

void Block::printSixEnds(Lines& lines, Row& row, bool topLevel) {
    if (topLevel) {
        lines.emplace_back();
        row = Row::fromChanges(context_.rows.changes(), context_.start.changes());
        std::string startLine(1, ' ');
        startLine += row.text(context_.rows);
        lines.push_back(std::move(startLine));
    }
    // Passing false keeps each child from starting again at the opening row; the row runs on from
    // one to the next.
    for (const Child& child : children_)
        if (!child.element->ringsNothing()) child.element->printSixEnds(lines, row, false);
}

void Block::printChildren(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                          bool topLevel) {
    // A touch made of one element over and over is printed once, with the number of parts below.
    // With false rows every part is printed, as each lies at a position of its own.
    const bool repeat = topLevel && falseRows == nullptr && !children_.empty() &&
                        std::all_of(children_.begin(), children_.end(), [&](const Child& child) {
                            return child.element == children_.front().element;
                        });
    if (repeat) children_.front().element->clearName();
    context_.pushUnderline(lines);
    // Taken after the underline, so that the bar beside a named block begins below it.
    const std::size_t first = lines.size();
    if (repeat) {
        children_.front().element->print(lines, row, position, nullptr, false);
    } else {
        for (const Child& child : children_) {
            // Capped so that the cast fits a long long and leaves headroom when added to the
            // position.
            const long long changes = static_cast<long long>(std::min<std::uint64_t>(
                child.element->changes(), std::numeric_limits<long long>::max() / 2));
            // A child outside the range gets null, and printChildren hands that null on to
            // everything below it.
            const RowStore* childFalse =
                falseRows != nullptr && falseRows->inRange(position, changes) ? falseRows : nullptr;
            child.element->print(lines, row, position, childFalse, false);
            position += changes;
        }
    }
    if (isNamed()) {
        std::size_t end = lines.size();
        if (context_.underlineShown && end > first) --end;
        if (end > first) {
            // Bars and letters of named blocks inside this one are already part of their lines, so
            // the outer bar lands to the right of them.
            std::size_t width = context_.underlineText.size();
            for (std::size_t i = first; i < end; ++i) width = std::max(width, lines[i].size());
            for (std::size_t i = first; i < end; ++i) {
                // Room for the bar and the block's letter at once.
                lines[i].reserve(width + 3);
                lines[i].resize(width + 1, ' ');
                lines[i] += '|';
            }
            lines[(first + end - 1) / 2] += name_;
        }
    }
    context_.pushUnderline(lines);
    if (repeat) {
        // A single child also counts as a repeat, but gets no closing line.
        if (children_.size() == 2)
            lines.emplace_back("Repeat");
        else if (children_.size() > 2)
            lines.push_back(std::to_string(children_.size()) + "-part");
    }
}

// Course

void Course::listUnits(Lines& lines, Row& row, const RowStore* falseRows, int firstPlace) const {
    const ChangeTable& table = context_.rows.changes();
    const int bells = context_.rows.bells();
    // units_ holds lengths, so this running sum is where the current unit starts in changeString_:
    // units of 6 and 6 are read from 0 and from 6.
    std::size_t at = 0;
    for (std::size_t unit = 0; unit < units_.size(); ++unit) {
        row.applyInPlace(table, std::string_view(changeString_).substr(at, units_[unit]), bells);
        // A unit beyond the end of calls_ is marked by its own first change instead.
        std::string line(1, callMark(unit < calls_.size() ? calls_[unit] : changeString_[at]));
        line += row.text(context_.rows, nullptr, firstPlace);
        if (falseRows != nullptr && falseRows->isFalseRow(row)) line += '*';
        lines.push_back(std::move(line));
        at += units_[unit];
    }
}

// Under

void Under::print(Lines& lines, Row&, long long, const RowStore*, bool) {
    // The row is left as it came, so the next element goes on from the same bells.
    context_.pushUnderline(lines);
}
