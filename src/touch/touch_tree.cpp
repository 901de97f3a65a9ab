/*
 * Builds the tree of blocks and courses from figure tokens, then rings it and works out rows and
 * callings from it. The token loop hands each call or length to the block, which offers it to its
 * last child and begins a new course when that child refuses. Closing runs from child to parent
 * and fixes the change counts, so it must come before ringing or reading them. Named blocks, the
 * positions block, the default length and the letter style live in the shared context, so the
 * order of the tokens matters.
 */
#include "touch/touch_tree.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "touch/prover_context.h"
#include "touch/row_store.h"
#include "touch/touch_error.h"
#include "touch/touch_token.h"

namespace {

// Compares before adding, because an unsigned sum would wrap round unnoticed; a total beyond the
// maximum stays at the maximum.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Counts from one, so 0 has one digit; 120 divides to 12, 1 and 0 and gives 3.
std::size_t decimalDigits(std::size_t number) {
    std::size_t count = 1;
    while ((number /= 10) != 0) ++count;
    return count;
}

}  // namespace

char callMark(char call) {
    switch (call) {
        case 'b': return '-';
        case 'p': return ' ';
        case 'q': return 'p';
        default: return call;
    }
}

// Touch

Touch::Touch(ProverContext& context, char name) : context_(context), name_(name) {}

Touch::~Touch() = default;

// Fills the cache even on a const element. The first call fixes the answer, so it must come after
// the element is closed.
const Row& Touch::row() const {
    if (!row_) row_ = permutation();
    return *row_;
}

// Multiplies the children's rows in ringing order, since the product of permutations depends on
// it. A shared block works out its row once, however often it occurs.
Row Block::permutation() const {
    Row product;
    for (const Child& child : children_) product = product.multiply(child.element->row());
    return product;
}

Row Course::permutation() const {
    return Row::fromChanges(context_.rows.changes(), changeString_, context_.rows.bells());
}

void Touch::setBells(int) {}

std::string Touch::title() const {
    return {};
}

// Block

Block::Block(ProverContext& context, char name) : Touch(context, name) {}

Block::~Block() = default;

// A closed last child, such as a finished named block, refuses the call just as a full course
// does, so both lead to a new course. The result tells whether this block is still open, not
// whether the call was taken.
bool Block::addCall(const TouchToken& token) {
    if (!open_) return false;
    if (children_.empty() || !children_.back().element->addCall(token)) {
        // A course that refuses a call is complete: the next one begins.
        Course* course = appendNewCourse();
        if (!course) return open_;
        course->addCall(token);
    }
    // With a default length of one, each call number is the length of a course that
    // ends with that call.
    if (context_.defaultCourseLength == 1) setLength(token.number());
    return open_;
}

// A course with more calls than the length refuses and closes, and the length then goes to a
// fresh, plain course.
bool Block::setLength(int length) {
    if (!open_) return false;
    if (children_.empty() || !children_.back().element->setLength(length)) {
        Course* course = appendNewCourse();
        if (!course) return open_;
        course->setLength(length);
    }
    return open_;
}

void Block::ring(RowStore& store, Row& row, bool topLevel) {
    if (topLevel) {
        // The opening changes are rung once, at the top level; nested blocks are rung with
        // topLevel false and continue from the row they are given.
        if (context_.leadIn.isSet()) {
            store.waitForRounds();
            store.ring(row, context_.leadIn.changes());
        } else {
            store.ring(row, context_.start.changes());
        }
    }
    for (const Child& child : children_) {
        if (child.element->ringsNothing()) continue;
        context_.checkStop();
        child.element->ring(store, row, false);
    }
}

std::string Block::describe() const {
    std::string text;
    if (name_ != 0) text += name_;
    text += " =";
    if (!children_.empty()) text += children_.front().element->describe();
    return text;
}

// A second close returns at once, so the children's changes are not added twice. The last child is
// closed first because its count is valid only then; earlier ones were closed when their successor
// was appended.
void Block::close() {
    if (!open_) return;
    closeLastChild();
    for (const Child& child : children_) {
        changes_ = saturatingAdd(changes_, child.element->changes());
        if (!child.element->ringsNothing()) ringsNothing_ = false;
    }
    open_ = false;
}

int Block::callColumn(int six) const {
    return children_.empty() ? 0 : children_.front().element->callColumn(six);
}

std::string Block::callHeading() {
    return children_.empty() ? std::string() : children_.front().element->callHeading();
}

bool Block::isSingleCourse() const {
    return children_.size() == 1 && children_.front().element->isSingleCourse();
}

char Block::parse(FiguresCursor&, bool) {
    return 0;
}

std::unique_ptr<Course> Block::newCourse() {
    return nullptr;
}

void Block::appendOwned(std::unique_ptr<Touch> child) {
    // The pointer is taken before the move: braces evaluate from left to right, so by the second
    // member the unique_ptr would already be empty.
    Touch* raw = child.get();
    children_.push_back({std::move(child), raw});
}

void Block::appendShared(Touch* child) {
    children_.push_back({nullptr, child});
}

void Block::closeLastChild() {
    if (!children_.empty()) children_.back().element->close();
}

Course* Block::appendNewCourse() {
    // The last child is closed even when no course can be made.
    closeLastChild();
    std::unique_ptr<Course> course = newCourse();
    if (!course) return nullptr;
    Course* raw = course.get();
    appendOwned(std::move(course));
    return raw;
}

void Block::applyStart(const TouchToken&) {}
void Block::applyOptions(const TouchToken&) {}
void Block::applyDefaultLength(const TouchToken&) {}
void Block::applyPlaceNotation(const TouchToken&) {}
std::unique_ptr<Block> Block::newBlock(char) {
    return nullptr;
}

namespace {

// Course lengths live in a signed byte; 128 and more arrive negative. The message names
// the length as written, not what is left of it in the byte.
int checkedLength(const TouchToken& token, const char* what) {
    if (token.value < 0) {
        // A negative value needs a nonzero digit, so the search finds one. Written as 0200, the
        // byte holds -56 and the message says 200.
        const std::size_t first = token.writtenNumber.find_first_not_of('0');
        throw TouchError(std::string(what) +
                         " too long: " + std::string(token.writtenNumber.substr(first)));
    }
    return token.value;
}

}  // namespace

char Block::parseTokens(FiguresCursor& in) {
    TouchToken token(context_.callSuffixBalance, context_.problems());
    for (;;) {
        token.read(in);
        // One token object serves the whole loop, so the handler sees the token as parseToken left
        // it, which after a block name is the one following the name.
        try {
            if (const char closing = parseToken(in, token)) return closing;
        } catch (ProofError& error) {
            // An error of this token names its place; one of a nested block has its own.
            if (!error.place() && token.kind != TouchToken::End)
                error.setPlace(context_.problems().placeOf(token.start),
                               static_cast<int>(token.end - token.start));
            throw;
        }
    }
}

char Block::parseToken(FiguresCursor& in, TouchToken& token) {
    switch (token.kind) {
        case TouchToken::Open:
        case TouchToken::Close:
        case TouchToken::End:
            close();
            // The bracket or '*' that ended the block; the end of the figures reads as '*'.
            return static_cast<char>(token.value);
        case TouchToken::Bells:
            // The byte holds the number modulo 256; 128 and more are many bells.
            setBells(static_cast<unsigned char>(token.value));
            break;
        case TouchToken::Start: applyStart(token); break;
        case TouchToken::Positions:
            if (context_.positions) {
                token.unexpected();
            } else {
                // Stored before it is parsed, so a second '<' inside the positions block is
                // already out of place.
                context_.positions = newBlock(0);
                if (context_.positions) context_.positions->parse(in, false);
            }
            break;
        case TouchToken::Options: applyOptions(token); break;
        case TouchToken::Call: addCall(token); break;
        case TouchToken::PlaceNotation: applyPlaceNotation(token); break;
        case TouchToken::BlockName: {
            // Copied now, because the token is read again below to look for the bracket.
            const char name = static_cast<char>(token.value);
            closeLastChild();
            if (Block* existing = context_.findNamedBlock(name)) {
                // Only a block still being read can be open: it would contain itself.
                if (existing->isOpen())
                    throw TouchError(std::string("Block ") + name + " contains itself");
                appendShared(existing);
                break;
            }
            token.read(in);
            if (token.kind != TouchToken::Open) {
                token.unexpected();
                break;
            }
            std::unique_ptr<Block> block = newBlock(name);
            if (!block) break;
            // Registered before its contents are read, so that a use of the name inside finds the
            // open block and is reported. It joins the children only after parsing, when it is
            // complete.
            Block* named = context_.addNamedBlock(std::move(block));
            named->parse(in, false);
            appendShared(named);
            break;
        }
        case TouchToken::DefaultLength:
            // Called just for its exception; applyDefaultLength takes the number from the token
            // itself.
            checkedLength(token, "Default course length");
            applyDefaultLength(token);
            break;
        case TouchToken::Length: setLength(checkedLength(token, "Course length")); break;
        case TouchToken::Text: texts_.push_back(token.text); break;
        case TouchToken::Underline:
            // The marker ends the course before it, and the calls after it begin a new one because
            // the marker takes none.
            closeLastChild();
            appendShared(&context_.under());
            break;
        case TouchToken::Error: token.passedOver(); break;
        default: break;
    }
    return 0;
}

// Course

Course::Course(ProverContext& context) : Touch(context, 0), length_(context.defaultCourseLength) {}

bool Course::addCall(const TouchToken& token) {
    const int six = token.number();
    if (six == 0) {
        otherParity_ = true;
        return true;
    }
    // The lengths also differ when the default has changed since this course began; the block then
    // closes this course as it appends the next.
    if (!open_ || length_ != context_.defaultCourseLength) return false;
    // With calls at 1 and 3 the string is "bpb", so another 3 or a 2 is refused. Negative numbers
    // stop here too, which keeps the cast below from a negative size.
    if (six - 1 < static_cast<int>(calls_.size())) {
        // A call number that does not increase starts a new course.
        close();
        return false;
    }
    calls_.resize(static_cast<std::size_t>(six - 1), 'p');
    if (token.kind != TouchToken::Call) throw TouchError("Incorrect token type in AddCall");
    calls_ += token.suffix;
    return true;
}

bool Course::setLength(int length) {
    if (!open_) return false;
    // A length may add plain sixes but not drop calls: "bpb" takes 5 as "bpbpp" and refuses 2.
    if (length < static_cast<int>(calls_.size())) {
        close();
        return false;
    }
    calls_.resize(static_cast<std::size_t>(length), 'p');
    // Set before closing, so that whatever close builds uses the new length.
    length_ = length;
    close();
    return true;
}

void Course::ring(RowStore& store, Row& row, bool) {
    // Once the permutation is known, later ringings need no copy of the starting row. The first
    // ringing derives it from the rows at both ends, so the course may start from any row.
    if (row_) {
        store.ringChecked(row, changeString_, knownInTable_);
        return;
    }
    const Row start = row;
    store.ringChecked(row, changeString_, knownInTable_);
    row_ = Row::between(start, row);
}

// Zero means no call there, which is why columns start at 1. For "bpb", index 0 gives 1, index 1
// gives 0 and index 2 gives 4; the step of three matches the width of a number in the heading.
int Course::callColumn(int six) const {
    if (six < 0 || six >= static_cast<int>(calls_.size()) ||
        calls_[static_cast<std::size_t>(six)] == 'p')
        return 0;
    const auto before =
        std::count_if(calls_.begin(), calls_.begin() + six, [](char c) { return c != 'p'; });
    return 3 * static_cast<int>(before) + 1;
}

std::string Course::callHeading() {
    std::string heading = " ";
    // The gap text starts afresh, while the underline text is added to what it already holds.
    // Three calls add nine dashes and leave four blanks, as every second call brings an extra one.
    context_.gapText.clear();
    int positions = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i] == 'p') continue;
        if (i < 9) heading += ' ';
        heading += std::to_string(i + 1);
        heading += ' ';
        context_.underlineText += "---";
        context_.gapText += ' ';
        if (++positions % 2 == 0) context_.gapText += ' ';
    }
    return heading;
}

void Course::checkChangesKnown(std::string_view changes) {
    // The check comes first, so a table number is noted only for changes that passed it.
    context_.rows.changes().checkKnown(changes);
    knownInTable_ = context_.rows.tableNumber();
}

void Course::padCalls() {
    // Calls are never cut off: seven of them with a length of five make the length seven.
    if (static_cast<int>(calls_.size()) > length_) length_ = static_cast<int>(calls_.size());
    calls_.resize(static_cast<std::size_t>(length_), 'p');
}

// Plain entries need no column, so a course without calls aligns whenever the first test passes.
bool Course::callsAlign(bool defaultLengthOnly) const {
    if (!context_.positions || (defaultLengthOnly && length_ != context_.defaultCourseLength))
        return false;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i] != 'p' && context_.positions->callColumn(static_cast<int>(i)) == 0)
            return false;
    return true;
}

std::string Course::buildCalling(bool aligned) const {
    std::string calling;
    if (aligned) {
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const char call = calls_[i];
            if (call == 'p') continue;
            const auto column =
                static_cast<std::size_t>(context_.positions->callColumn(static_cast<int>(i)));
            // Pads up to the column without ever shortening the text. Calls at columns 1 and 4
            // give " -  -". The caller must have found that the calls align, as column 0 would
            // mean there is no place for the mark.
            if (calling.size() < column) calling.resize(column, ' ');
            calling += callMark(call);
        }
        return calling;
    }
    // Each call takes a separator, perhaps a letter, and the digits of its number at most:
    // written in place, then cut to what they took.
    const auto called = static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](char c) { return c != 'p'; }));
    // Three calls in a course of twelve get 3 * (2 + 2) = 12 characters, enough for any mix, so
    // the unchecked writes below stay inside the string.
    calling.resize(called * (2 + decimalDigits(calls_.size())));
    char* const begin = calling.data();
    char* out = begin;
    // A balance of zero puts the letter after the number. The calls "bps" then give " 1.3s", and
    // with a negative balance " 1.s3".
    const bool letterFirst = context_.callSuffixBalance < 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const char call = calls_[i];
        if (call == 'p') continue;
        const char separator = out == begin ? ' ' : '.';
        *out++ = separator;
        // Only these call letters are written; a bob and any other letter go unmarked.
        const bool written =
            call == 'h' || call == 's' || call == 'x' || call == 'z' || call == 'q';
        // In the stored calls 'p' already means plain, so a call shown as p is kept as 'q' and
        // turned back here.
        const char letter = call == 'q' ? 'p' : call;
        if (written && letterFirst) *out++ = letter;
        out = std::to_chars(out, begin + calling.size(), i + 1).ptr;
        if (written && !letterFirst) *out++ = letter;
    }
    calling.resize(static_cast<std::size_t>(out - begin));
    return calling;
}

// Under

Under::Under(ProverContext& context) : Block(context, 0) {
    // Closed from the start, it refuses calls and lengths, and close() leaves it with no changes,
    // so ringing passes it by.
    open_ = false;
}
