#include "touch/meldun_notation.h"

#include <algorithm>
#include <array>

#include "model/comp.h"
#include "touch/figure_layout.h"
#include "touch/lead_definitions.h"
#include "touch/prover_context.h"
#include "touch/row_store.h"
#include "touch/touch_error.h"
#include "touch/touch_token.h"

namespace {

enum Principle { Grandsire = 0, OtherMethod = 1 };

// The start rings from rounds at the lead head, or one change first for a backstroke
// start (with 1-2-3 places for a start with a single). The start message tells them apart
// by these strings.
constexpr char kLeadHead[] = "";
constexpr char kBackstroke[] = "1";
constexpr char kBackstrokeWithSingle[] = "2";

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// How Meldun folds a single-bob course end into the line above, where it differs from
// Korvit: lines are stored without their first blank, a letter after the default length
// lets the mark be found past the calling above, and the re-blanking keeps to the even
// pairs of bells that show once the treble is hidden.
CourseEndMerge meldunMerge(const ProverContext& context) {
    CourseEndMerge rules;
    rules.lineIndent = 1;
    rules.markUnderBlankOnly = !context.multiPartMark;
    rules.lowestReblanked = context.rows.bells() % 2 != 0 ? 3 : 5;
    rules.restoredParity = context.meldun.hiddenBells == 1 ? 1 : 0;
    rules.lastFollowsRestore = true;
    return rules;
}

// The row text as Meldun prints it: without the hidden treble.
std::string meldunRowText(const ProverContext& context, const Row& row, const Row* previous) {
    return row.text(context.rows, previous, context.meldun.hiddenBells);
}

// "Repeat" or "<count>-part" under a touch whose parts are all one block.
bool isRepeatLine(const std::string& line) {
    if (line == "Repeat") return true;
    const std::size_t digits = line.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string::npos && line.compare(digits, 5, "-part") == 0 &&
           line.size() == digits + 5;
}

// The widest significant part of the course ends printed so far (up to the blank that
// follows the bells that moved) decides which columns the figures keep. The one-line
// prints of named and repeated blocks are course ends too: left out, their moved bells
// would be cut away.
void widenTrimmedWidth(ProverContext& context, const std::string& courseEnd) {
    const std::size_t shown = courseEnd.find(' ', 1);
    context.meldun.trimmedWidth =
        std::max(context.meldun.trimmedWidth,
                 static_cast<int>(shown == std::string::npos ? courseEnd.size() : shown));
}

// Lines are stored without the blank that begins every row text.
std::string withoutFirst(const std::string& line) {
    return line.empty() ? line : line.substr(1);
}

}  // namespace

// MeldunBlock

MeldunBlock::MeldunBlock(ProverContext& context, char name) : Block(context, name) {}

void MeldunBlock::setBells(int bells) {
    context_.settleRows();
    context_.rows.setBells(bells);
    context_.defaultCourseLength = (bells + 1) / 2;
    context_.underlineText = std::string(static_cast<std::size_t>(bells), '-');
    // The plain lead belongs to its stage; it is built again for the new one.
    context_.meldun.plainLead.reset();
}

char MeldunBlock::parse(FiguresCursor& in, bool topLevel) {
    if (topLevel) {
        setBells(9);
        context_.start = {kLeadHead, 0};
    }
    return parseTokens(in);
}

std::unique_ptr<Course> MeldunBlock::newCourse() {
    return std::make_unique<MeldunCourse>(context_);
}

std::unique_ptr<Block> MeldunBlock::newBlock(char name) {
    return std::make_unique<MeldunBlock>(context_, name);
}

void MeldunBlock::applyOptions(const TouchToken& token) {
    if (token.hasOption('o')) context_.principle = OtherMethod;
    context_.meldun.hiddenBells = token.hasOption('t') ? 0 : 1;
}

// The start's value is the row number minus one, plus six with the letter s. Only the two
// backstroke starts ring a change before the first lead; any other start, and one this
// notation has no changes for (past the twelfth row, or a quick start past the sixth),
// starts from rounds at the lead head.
void MeldunBlock::applyStart(const TouchToken& token) {
    const bool quick = token.suffix == 'q' || token.suffix == 'Q';
    if (token.value == 5)
        context_.start = {kBackstroke, 0};
    else if (token.value == 11 && !quick)
        context_.start = {kBackstrokeWithSingle, 0};
    else
        context_.start = {kLeadHead, 0};
}

void MeldunBlock::applyDefaultLength(const TouchToken& token) {
    context_.defaultCourseLength = token.value;
    if (token.value == 1) {
        // Every call is then a course of its own, printed after its mark: the underline
        // moves right with it.
        std::string& underline = context_.underlineText;
        underline.erase(
            0, std::min(underline.size(), static_cast<std::size_t>(context_.meldun.hiddenBells)));
        underline.insert(0, "  ");
    } else {
        context_.multiPartMark = token.suffix != ' ';
    }
}

void MeldunBlock::applyPlaceNotation(const TouchToken& token) {
    defineLead(context_, token.text);
}

std::string MeldunBlock::title() const {
    std::string method = "Grandsire ";
    if (context_.principle == OtherMethod) method = texts_.empty() ? "Other " : texts_[0] + ' ';
    return method + stageName(context_.rows.bells());
}

void MeldunBlock::printTexts(Lines& lines, bool topLevel) {
    const std::size_t firstText = topLevel && context_.principle == OtherMethod ? 1 : 0;
    for (std::size_t i = firstText; i < texts_.size(); ++i) {
        context_.meldun.freeLines.push_back(lines.size());
        lines.push_back(texts_[i]);
    }
}

std::string MeldunBlock::startRowLine(const Row& row) {
    const bool oneLeadCourses = context_.defaultCourseLength == 1;
    std::string line = (oneLeadCourses ? "  " : "") + rowText(row, nullptr);
    if (context_.positions) {
        if (context_.meldun.hiddenBells == 0) context_.underlineText += '-';
        line += ' ' + context_.positions->callHeading();
    }
    return withoutFirst(line);
}

void MeldunBlock::printBody(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                            bool topLevel) {
    if (isNamed() && isSingleCourse() && falseRows == nullptr) {
        // A named course prints as one line with its letter, wherever it is rung.
        printAsOneLine(lines, row, "", std::string("(") + name_ + ')', false);
    } else if (!printed_ || falseRows != nullptr) {
        printChildren(lines, row, position, falseRows, topLevel);
    } else {
        // A block printed before: one line, counted when it follows itself.
        const bool oneLeadCourses = context_.defaultCourseLength == 1;
        printAsOneLine(lines, row, oneLeadCourses ? "  " : "", std::string(" ") + name_, true);
    }
}

std::string MeldunBlock::rowText(const Row& row, const Row* previous) const {
    return meldunRowText(context_, row, previous);
}

void MeldunBlock::noteCourseEnd(const std::string& courseEnd) {
    widenTrimmedWidth(context_, courseEnd);
}

void MeldunBlock::finishFigures(Lines& lines, std::size_t startLine) {
    const int bells = context_.rows.bells();
    const int hidden = context_.meldun.hiddenBells;
    // With no course end printed there is nothing to measure, and the start row would go.
    if (context_.defaultCourseLength <= 1 || context_.meldun.trimmedWidth == 0 ||
        context_.meldun.trimmedWidth >= bells - hidden - 1 || startLine >= lines.size())
        return;
    // The start row ends at its first blank; without a positions heading it has none, and
    // its width cannot be told.
    const std::size_t rowEnd = lines[startLine].find(' ');
    if (rowEnd == std::string::npos) return;
    const long long kept =
        static_cast<long long>(rowEnd) + context_.meldun.trimmedWidth + hidden - bells;
    if (kept < 0 || kept > static_cast<long long>(rowEnd)) return;
    // Texts, written-out false courses and the repeat lines keep every character.
    std::vector<bool> free(lines.size(), false);
    for (std::size_t i : context_.meldun.freeLines)
        if (i < free.size()) free[i] = true;
    for (std::size_t i = startLine; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (free[i] || line.size() < rowEnd || isRepeatLine(line)) continue;
        line = line.substr(0, static_cast<std::size_t>(kept)) + line.substr(rowEnd);
    }
}

std::string MeldunBlock::startMessage() const {
    const std::string_view start = context_.start.changes();
    if (start.empty()) return {};
    if (start.front() == '1') return "Start at backstroke";
    if (start.front() == '2') return "Start at backstroke with a single";
    return {};
}

// MeldunCourse

void MeldunCourse::close() {
    if (!open_) return;
    padCalls();
    // A course of any length aligns under the positions heading.
    calling_ = buildCalling(callsAlign(false));
    // Each unit is one lead: the plain lead or the lead of its call.
    changeString_.clear();
    units_.clear();
    units_.reserve(calls_.size());
    // The plain lead is fixed by the first course built, whatever its calls, and keeps its
    // stage after a later one.
    leadChanges(context_, 'p');
    // Every call's lead is built first, so that none moves while the course is made of
    // them (building one may move the others); then each is looked up once.
    std::array<bool, 256> built{};
    for (char call : calls_) {
        bool& done = built[static_cast<unsigned char>(call)];
        if (done) continue;
        leadChanges(context_, call);
        done = true;
    }
    std::array<const std::string*, 256> leads{};
    auto leadOf = [&](char call) -> const std::string& {
        const std::string*& lead = leads[static_cast<unsigned char>(call)];
        if (lead == nullptr) lead = context_.meldun.leadDefinitions.find(call);
        return *lead;
    };
    // Counted before they are written, so that a course too long is never built.
    std::size_t total = 0;
    for (char call : calls_) {
        units_.push_back(leadOf(call).size());
        total += units_.back();
    }
    context_.countCourseChanges(total);
    changeString_.reserve(total);
    for (char call : calls_) changeString_ += leadOf(call);
    // Its permutation is found when it is rung (ProverContext::noteUnsettledRow); its
    // changes must all be known now: each lead is looked at once.
    std::array<bool, 256> checked{};
    for (char call : calls_) {
        bool& seen = checked[static_cast<unsigned char>(call)];
        if (seen) continue;
        checkChangesKnown(leadOf(call));
        seen = true;
    }
    row_.reset();
    context_.noteUnsettledRow(this);
    // The changes actually rung, so that the false course found by its rows is the one
    // written out, whatever the length of the method's lead.
    changes_ = changeString_.size();
    open_ = false;
}

void MeldunCourse::printSixEnds(Lines& lines, Row& row, bool) {
    listUnits(lines, row, nullptr, context_.meldun.hiddenBells);
}

void MeldunCourse::print(Lines& lines, Row& row, long long, const RowStore* falseRows, bool) {
    const bool oneLeadCourses = context_.defaultCourseLength == 1;
    if (falseRows != nullptr) {
        // The course that holds the first false row is written out lead by lead.
        const std::size_t first = lines.size();
        lines.push_back(meldunRowText(context_, row, nullptr));
        listUnits(lines, row, falseRows, context_.meldun.hiddenBells);
        for (std::size_t i = first; i < lines.size(); ++i) context_.meldun.freeLines.push_back(i);
    } else {
        row = row.multiply(this->row());
    }
    std::string courseEnd =
        meldunRowText(context_, row, oneLeadCourses ? nullptr : &context_.previousCourseEnd);
    widenTrimmedWidth(context_, courseEnd);
    std::string calling = calling_;
    if (!context_.underlineShown)
        mergeWithLineAbove(lines, courseEnd, calling, meldunMerge(context_));
    if (!oneLeadCourses) {
        lines.push_back(withoutFirst(courseEnd + "  " + calling));
    } else {
        // Each course is one call: its letter (or p for a plain course, which is given its
        // number of leads) stands before the row.
        char mark = ' ';
        if (calling.size() < 2) {
            calling = ' ' + std::to_string(length_);
            mark = 'p';
        } else if (isLetter(calling.back())) {
            mark = calling.back();
            calling.pop_back();
        }
        lines.push_back(mark + courseEnd + ' ' + calling);
    }
    context_.previousCourseEnd = row;
    context_.underlineShown = false;
}
