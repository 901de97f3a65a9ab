#include "touch/korvit_notation.h"

#include <string_view>

#include "model/comp.h"
#include "touch/figure_layout.h"
#include "touch/lead_definitions.h"
#include "touch/prover_context.h"
#include "touch/row_store.h"
#include "touch/touch_error.h"
#include "touch/touch_token.h"

namespace {

enum Principle { Stedman = 0, Erin = 1, Carter = 2, Titanic = 3 };

// Each division is a run of changes that a six end (or call) completes; the two kinds
// alternate. The start and lead-in point into these, so they are distinct objects.
constexpr char kQuickSix[] = "13131";
constexpr char kSlowSix[] = "31313";
constexpr char kEight[] = "1353531";
constexpr char kFour[] = "313";
constexpr char kTitanicQuick[] = "3";
constexpr char kTitanicSlow[] = "1";
constexpr char kSixLeadIn[] = "31313p";
constexpr char kEightLeadIn[] = "1353531p";
// After the last course: a plain six end and a slow six, so rounds can come up wherever
// in its six the touch started.
constexpr char kFinish[] = "p31313";

std::string_view division(int principle, int kind) {
    switch (principle) {
        case Erin: return kSlowSix;
        case Carter: return kind != 0 ? kFour : kEight;
        case Titanic: return kind != 0 ? kTitanicSlow : kTitanicQuick;
        default: return kind != 0 ? kSlowSix : kQuickSix;
    }
}

const char* titleWord(int principle) {
    switch (principle) {
        case Stedman: return "Stedman ";
        case Erin: return "Erin ";
        case Carter: return "Carter ";
        case Titanic: return "Titanic ";
        default: return "Unknown ";
    }
}

// How Korvit folds a single-bob course end into the line above.
constexpr CourseEndMerge kKorvitMerge{};

}  // namespace

// KorvitBlock

KorvitBlock::KorvitBlock(ProverContext& context, char name) : Block(context, name) {}

void KorvitBlock::setBells(int bells) {
    context_.settleRows();
    context_.rows.setBells(bells);
    // A plain course has 2n sixes; Erin's sixes are all slow, n of them.
    context_.defaultCourseLength = context_.principle == Erin ? bells : 2 * bells;
    context_.underlineText.assign(static_cast<std::size_t>(bells) + 1, '-');
    context_.underlineText[0] = ' ';
}

char KorvitBlock::parse(FiguresCursor& in, bool topLevel) {
    if (topLevel) {
        setBells(11);
        context_.start = {kQuickSix, 3};
        context_.listAllEnds = false;
        context_.principle = Stedman;
        context_.slowStart = false;
    }
    return parseTokens(in);
}

std::unique_ptr<Course> KorvitBlock::newCourse() {
    return std::make_unique<KorvitCourse>(context_);
}

std::unique_ptr<Block> KorvitBlock::newBlock(char name) {
    return std::make_unique<KorvitBlock>(context_, name);
}

bool KorvitBlock::hasDefaultStart() const {
    return context_.start.pointsInto(kQuickSix) && context_.start.offset == 3;
}

void KorvitBlock::applyOptions(const TouchToken& token) {
    if (token.hasOption('e')) {
        context_.principle = Erin;
        context_.defaultCourseLength >>= 1;
        if (hasDefaultStart()) context_.start = {kSlowSix, 5};
    }
    if (token.hasOption('c')) {
        context_.principle = Carter;
        if (hasDefaultStart()) context_.start = {kEight, 7};
    }
    if (token.hasOption('t')) {
        context_.principle = Titanic;
        if (hasDefaultStart()) context_.start = {kQuickSix, 5};
    }
    context_.listAllEnds = token.hasOption('x');
}

// The start's value is the row number minus one, plus six for a slow six. The start then
// rings the rest of the division in which rounds stands; a quick start beyond the quick
// six leads in from before rounds.
void KorvitBlock::applyStart(const TouchToken& token) {
    const int v = token.number();
    const char letter = token.suffix;
    const bool quick = letter == 'q' || letter == 'Q';
    const bool slow = letter == 's' || letter == 'S';
    auto unsupported = [&]() {
        // The row as written: the token keeps its number modulo 256.
        const int row = (slow ? v - 5 : v + 1) & 255;
        throw TouchError(std::string("Unsupported start: !") + std::to_string(row) + letter);
    };
    switch (context_.principle) {
        case Carter:
            if (quick) {
                if (v < 0 || v > 11) unsupported();
                context_.slowStart = false;
                if (v <= 7) {
                    context_.start = {kEight, static_cast<std::size_t>(v)};
                } else {
                    context_.leadIn = {kSixLeadIn, static_cast<std::size_t>(13 - v)};
                    context_.start = {kFour, static_cast<std::size_t>(v - 8)};
                }
            } else {
                const int w = v - 6;
                if (!slow || w < 0 || w > 11) unsupported();
                context_.slowStart = true;
                if (w <= 3) {
                    context_.start = {kFour, static_cast<std::size_t>(w)};
                } else {
                    context_.leadIn = {kEightLeadIn, static_cast<std::size_t>(11 - w)};
                    context_.start = {kEight, static_cast<std::size_t>(w - 4)};
                }
            }
            break;
        case Titanic:
            if (v < 0 || v > 3) unsupported();
            context_.start = {v / 2 == 0 ? kSlowSix : kQuickSix,
                              static_cast<std::size_t>(v % 2 + 4)};
            if (quick && v > 1) context_.leadIn = {kSixLeadIn, static_cast<std::size_t>(7 - v)};
            break;
        default:
            // A slow six has rows 1 to 6: '!0s' would otherwise pass for '!6q'.
            if (v < 0 || v > 11 || (slow && v < 6)) unsupported();
            context_.start = {v / 6 == 0 ? kQuickSix : kSlowSix, static_cast<std::size_t>(v % 6)};
            if (quick && v > 5) context_.leadIn = {kSixLeadIn, static_cast<std::size_t>(11 - v)};
            break;
    }
}

void KorvitBlock::applyDefaultLength(const TouchToken& token) {
    context_.defaultCourseLength = token.number();
    if (token.value == 1) {
        // Every call is then a course of its own: the underline moves right with the mark.
        if (!context_.underlineText.empty()) context_.underlineText.erase(0, 1);
        context_.underlineText.insert(0, "  ");
    } else {
        context_.multiPartMark = token.suffix != ' ';
    }
}

void KorvitBlock::applyPlaceNotation(const TouchToken& token) {
    defineLead(context_, token.text);
}

void KorvitBlock::ring(RowStore& store, Row& row, bool topLevel) {
    Block::ring(store, row, topLevel);
    if (topLevel) store.ring(row, kFinish);
}

std::string KorvitBlock::title() const {
    return titleWord(context_.principle) + stageName(context_.rows.bells());
}

void KorvitBlock::printBody(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                            bool topLevel) {
    // A named course, or a block printed before, is one line, counted when it follows
    // itself.
    if (((isNamed() && isSingleCourse()) || printed_) && falseRows == nullptr)
        printAsOneLine(lines, row, "", std::string(" ") + name_, true);
    else
        printChildren(lines, row, position, falseRows, topLevel);
}

std::string KorvitBlock::startMessage() const {
    const ChangeRun& start = context_.start;
    static const char* const kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "last"};
    if (context_.principle == Carter) {
        const int b = static_cast<int>(start.offset) + (start.pointsInto(kEight) ? 0 : 8);
        const char* ordinal = "first";
        switch (b) {
            case 1:
            case 9: ordinal = "second"; break;
            case 2:
            case 10: ordinal = "third"; break;
            case 3: ordinal = "fourth"; break;
            case 4: ordinal = "fifth"; break;
            case 5: ordinal = "sixth"; break;
            case 6: ordinal = "seventh"; break;
            case 7:
            case 11: ordinal = "last"; break;
            default: break;
        }
        return std::string("Start from rounds as the ") + ordinal + " row of a" +
               (b < 8 ? "n eight" : " four");
    }
    const int b = static_cast<int>(start.offset) + (start.pointsInto(kQuickSix) ? 0 : 6);
    if (context_.principle == Erin ? b == 11 : b == 3) return {};
    return std::string("Start from rounds as the ") + kOrdinals[b % 6] + " row of a " +
           (b < 6 ? "quick" : "slow") + " six";
}

// KorvitCourse

void KorvitCourse::close() {
    if (!open_) return;
    padCalls();
    calling_ = buildCalling(callsAlign());
    if (length_ != context_.defaultCourseLength) calling_ += " (" + std::to_string(length_) + ")";
    // Each unit is the call that ends a division and the division after it; a course
    // ends with a quick division (a slow one after a call 0).
    int parity = ((otherParity_ ? 1 : 0) + length_) % 2;
    // A call and a division of at most seven changes a unit: written in place, then cut
    // to what they took.
    changeString_.resize(calls_.size() * 8);
    units_.resize(calls_.size());
    char* written = changeString_.data();
    const int slowStart = context_.slowStart ? 1 : 0;
    for (std::size_t unit = 0; unit < calls_.size(); ++unit) {
        *written++ = calls_[unit];
        parity ^= 1;
        const int kind = context_.principle == Erin ? 0 : parity ^ slowStart;
        const std::string_view changes = division(context_.principle, kind);
        for (const char change : changes) *written++ = change;
        units_[unit] = 1 + changes.size();
    }
    changeString_.resize(static_cast<std::size_t>(written - changeString_.data()));
    // Its permutation is found when it is rung (ProverContext::noteUnsettledRow); its
    // changes must all be known now. The divisions are changes every stage's table has
    // from the start, so only the calls can be unknown.
    checkChangesKnown(calls_);
    row_.reset();
    // Counted as Meldun counts its leads, so that a figures text of a million courses
    // stops before its courses fill the memory.
    context_.countCourseChanges(changeString_.size());
    context_.noteUnsettledRow(this);
    // The changes rung, not six a six: Titanic sixes are two changes and Carter's eights
    // and fours do not even out over an odd length, and the printer finds the course
    // that holds a false row by these counts.
    changes_ = changeString_.size();
    open_ = false;
}

void KorvitCourse::printSixEnds(Lines& lines, Row& row, bool) {
    listUnits(lines, row, nullptr);
}

void KorvitCourse::print(Lines& lines, Row& row, long long, const RowStore* falseRows, bool) {
    if (falseRows != nullptr) {
        // The course that holds the first false row is written out six by six.
        lines.push_back(std::string(1, ' ').append(row.text(context_.rows)));
        listUnits(lines, row, falseRows);
    } else {
        row = row.multiply(this->row());
    }
    std::string courseEnd = row.text(context_.rows, &context_.previousCourseEnd);
    courseEnd.reserve(courseEnd.size() + 1 + calling_.size());
    if (context_.underlineShown) {
        courseEnd += ' ';
        courseEnd += calling_;
        lines.push_back(std::move(courseEnd));
    } else {
        std::string calling = calling_;
        mergeWithLineAbove(lines, courseEnd, calling, kKorvitMerge);
        courseEnd += ' ';
        courseEnd += calling;
        lines.push_back(std::move(courseEnd));
    }
    context_.previousCourseEnd = row;
    context_.underlineShown = false;
}
