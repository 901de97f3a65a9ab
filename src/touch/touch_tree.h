#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "touch/row.h"

class Course;
class FiguresCursor;
class ProverContext;
class RowStore;
class TouchToken;

using Lines = std::vector<std::string>;

// An element of a parsed touch: a block of elements or one course. The same tree rings
// the touch, prints its figures and lists its six or lead ends.
class Touch {
public:
    Touch(ProverContext& context, char name);
    virtual ~Touch();
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    // Takes a Call token; false when this element cannot (the caller starts a new course).
    virtual bool addCall(const TouchToken& token) = 0;
    // Rings from the row, recording each row, and leaves the row at the element's end.
    virtual void ring(RowStore& store, Row& row, bool topLevel) = 0;
    virtual void setBells(int bells);
    // One line for the list of named blocks.
    virtual std::string describe() const = 0;
    // Finishes the element: strings, row and changes are valid from then on.
    virtual void close() = 0;
    // The column of a call at six (or lead) index `six` in the calling line (positions block).
    virtual int callColumn(int six) const = 0;
    // The heading of the call positions (positions block); sets the gap and underline texts.
    virtual std::string callHeading() = 0;
    virtual bool isSingleCourse() const = 0;
    virtual std::string title() const;
    virtual bool isNamed() const { return name_ != 0; }
    // Sets the current course's length and ends it; false when this element cannot.
    virtual bool setLength(int length) = 0;
    // Appends this element's part of the printed figures. A false-row store is given only
    // to the elements that hold the first false row: they print in full.
    virtual void print(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                       bool topLevel) = 0;
    virtual void printSixEnds(Lines& lines, Row& row, bool topLevel);

    char name() const { return name_; }
    // A block every part of which is the same element prints once and loses its name.
    void clearName() { name_ = 0; }
    bool isOpen() const { return open_; }
    // The changes this element rings, for the printer's positions (saturating).
    std::uint64_t changes() const { return changes_; }
    // Rings no change at all: ringing and listing pass it by.
    virtual bool ringsNothing() const = 0;
    // The element's permutation of rounds (course or block end), worked out when first
    // wanted: ringing a course finds it on the way, so no course is rung twice for it.
    const Row& row() const;

protected:
    ProverContext& context_;
    std::uint64_t changes_ = 0;
    char name_;
    bool open_ = true;
    std::vector<std::string> texts_;
    mutable std::optional<Row> row_;  // row() once known

    // The permutation row() answers, from the element itself.
    virtual Row permutation() const = 0;
};

class Block : public Touch {
public:
    explicit Block(ProverContext& context, char name = 0);
    ~Block() override;

    bool addCall(const TouchToken& token) override;
    void ring(RowStore& store, Row& row, bool topLevel) override;
    std::string describe() const override;
    void close() override;
    int callColumn(int six) const override;
    std::string callHeading() override;
    bool isSingleCourse() const override;
    bool setLength(int length) override;
    void print(Lines& lines, Row& row, long long position, const RowStore* falseRows,
               bool topLevel) override;
    void printSixEnds(Lines& lines, Row& row, bool topLevel) override;
    bool ringsNothing() const override { return ringsNothing_; }
    Row permutation() const override;

    // Reads tokens and builds the block; the base reads nothing.
    virtual char parse(FiguresCursor& in, bool topLevel);
    // An empty course of the notation; the base makes none.
    virtual std::unique_ptr<Course> newCourse();

    // Named blocks and the underline are shared, not owned.
    void appendOwned(std::unique_ptr<Touch> child);
    void appendShared(Touch* child);

protected:
    struct Child {
        std::unique_ptr<Touch> owned;
        Touch* element;
    };

    // The token loop both notations share; the hooks below are where they differ.
    char parseTokens(FiguresCursor& in);
    // One token of that loop; the character that ended the block, or 0 to go on.
    char parseToken(FiguresCursor& in, TouchToken& token);
    virtual void applyStart(const TouchToken& token);
    virtual void applyOptions(const TouchToken& token);
    virtual void applyDefaultLength(const TouchToken& token);
    virtual void applyPlaceNotation(const TouchToken& token);
    // A block of the same notation (nested, named or the positions block).
    virtual std::unique_ptr<Block> newBlock(char name);

    void closeLastChild();
    // Closes the last child and appends a new course of the notation (null when the block
    // makes none).
    Course* appendNewCourse();

    // Printing (figure_layout.cpp). At the top level print writes the start row, the body
    // and the closing lines (the named courses, the start message); below it, the body.
    // These are where the notations differ.
    virtual void printTexts(Lines& lines, bool topLevel);
    // The start row's line as stored, with the heading of the calling positions.
    virtual std::string startRowLine(const Row& row);
    // The block itself: by default its children.
    virtual void printBody(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                           bool topLevel);
    // Last changes to the whole figures, before the closing lines.
    virtual void finishFigures(Lines& lines, std::size_t startLine);
    virtual std::string startMessage() const;
    // A row as the notation prints it, blanked against the previous course end if given.
    virtual std::string rowText(const Row& row, const Row* previous) const;
    // Blanks the stored lines lack before their row text.
    virtual std::size_t storedIndent() const;
    // Sees every course end a block prints as one line.
    virtual void noteCourseEnd(const std::string& courseEnd);

    // Prints the children: a top-level repeat once with "Repeat" or "N-part", a named block
    // between underlines with bars and its letter, and the false-row store only to the
    // children that hold the first false row.
    void printChildren(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                       bool topLevel);
    // The whole block as one line: the row it ends at (after `indent`) and the gap and
    // `mark`; when counted, a line that repeats the line above replaces it with a count.
    void printAsOneLine(Lines& lines, Row& row, const std::string& indent, const std::string& mark,
                        bool counted);

    std::vector<Child> children_;
    bool printed_ = false;
    bool ringsNothing_ = true;
};

class Course : public Touch {
public:
    explicit Course(ProverContext& context);

    bool addCall(const TouchToken& token) override;
    void ring(RowStore& store, Row& row, bool topLevel) override;
    std::string describe() const override { return calling_; }
    int callColumn(int six) const override;
    std::string callHeading() override;
    bool isSingleCourse() const override { return true; }
    bool setLength(int length) override;
    bool ringsNothing() const override { return changeString_.empty(); }
    Row permutation() const override;

protected:
    // Pads the calls to the length (which grows to the calls if needed).
    void padCalls();
    // Fails as the change table does for the first of these changes it does not know, and
    // notes the table that knows them, so ringing need not look again. A notation passes
    // what holds each change of the course, in the order the course first rings it: the
    // first unknown one is then the one a look at every change would meet.
    void checkChangesKnown(std::string_view changes);
    // The printed calling: aligned under the positions heading when every call has a
    // column there, else the six numbers joined by full stops in the user's letter style.
    std::string buildCalling(bool aligned) const;
    // Whether every call has a column in the positions heading (and, unless told otherwise,
    // the course has the default length).
    bool callsAlign(bool defaultLengthOnly = true) const;
    // Rows of the listing of every end: the call mark and the row after each unit.
    void listUnits(Lines& lines, Row& row, const RowStore* falseRows, int firstPlace = 0) const;

    std::string calling_;
    int length_;
    bool otherParity_ = false;  // set by a call 0: the course starts with the other kind
    std::string changeString_;
    std::vector<std::size_t> units_;  // lengths of the units of changeString_ (call + division)
    std::string calls_;               // one character per six or lead: 'p' or the call letter
    std::uint64_t knownInTable_ = 0;  // the table number checkChangesKnown() saw, or 0
};

// The underline marker '_': one per proof, shared by every block that holds it.
class Under : public Block {
public:
    explicit Under(ProverContext& context);
    void print(Lines& lines, Row& row, long long position, const RowStore* falseRows,
               bool topLevel) override;
};

// The mark printed for a call letter: '-' for a bob, a blank for plain, 'p' for 'q'.
char callMark(char call);
