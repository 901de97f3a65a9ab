#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "touch/meldun_state.h"
#include "touch/row.h"
#include "touch/row_settings.h"
#include "touch/token_problems.h"

class Block;
class Touch;
class Under;

// A run of changes that starts a touch or leads into it: a place in one of the notations'
// division strings (the start message names the row by that place).
struct ChangeRun {
    std::string_view base;  // one of the notation's constant strings; empty data when none
    std::size_t offset = 0;

    bool isSet() const { return base.data() != nullptr; }
    std::string_view changes() const { return isSet() ? base.substr(offset) : std::string_view(); }
    bool pointsInto(std::string_view text) const { return base.data() == text.data(); }
};

// Everything one proof shares between parsing, ringing and printing its touch. A fresh
// context per proof: nothing of one proof can reach the next.
class ProverContext {
public:
    // The figures being proved, which must outlive the context: out-of-place tokens are
    // noted with their places in them. A stop requested ends the ringing between courses.
    explicit ProverContext(std::string_view figures = {}, std::stop_token stop = {});
    ~ProverContext();
    ProverContext(const ProverContext&) = delete;
    ProverContext& operator=(const ProverContext&) = delete;

    RowSettings rows;

    // Korvit: 0 Stedman, 1 Erin, 2 Carter, 3 Titanic; Meldun: 0 Grandsire, 1 another method.
    int principle = 0;
    int defaultCourseLength = 0;  // given to new courses
    ChangeRun start;              // rung from rounds before the first six or lead end
    ChangeRun leadIn;             // rung from rounds before the touch, not recorded until rounds
    bool slowStart = false;       // flips the kind of every Korvit division
    bool listAllEnds = false;     // print every six end instead of the figures
    bool multiPartMark = false;   // a default length was given with a letter

    std::unique_ptr<Block> positions;  // the calling-positions block, if any

    MeldunState meldun;

    std::string underlineText;    // printed for an underline and around blocks
    std::string gapText = "   ";  // between a course-end row and a block letter
    bool underlineShown = false;  // the last line printed is the underline text
    Row previousCourseEnd;        // the last course end printed, for blanking
    int callSuffixBalance = 0;

    TokenProblems& problems() { return problems_; }
    Under& under() { return *under_; }
    // Throws ProofStopped once a stop has been asked for.
    void checkStop() const;

    // Named blocks belong to the context; the returned pointer stays valid for its life.
    Block* addNamedBlock(std::unique_ptr<Block> block);
    Block* findNamedBlock(char name) const;
    // In letter order.
    std::vector<Block*> namedBlocks() const;

    // Appends the underline text as a line unless it is the last line already.
    void pushUnderline(std::vector<std::string>& lines);

    // Counts change characters built into courses; fails once they pass what one proof
    // may ring, before leads of a long place notation times many leads fill the memory.
    void countCourseChanges(std::size_t changes);

    // A course's permutation is found when it is first rung, by the table of changes in
    // force then. A new stage starts a new table: the courses built before it take their
    // permutations from the old one first, as when they were built.
    void noteUnsettledRow(const Touch* element) { unsettledRows_.push_back(element); }
    void settleRows();

private:
    TokenProblems problems_;
    std::stop_token stop_;
    std::unique_ptr<Under> under_;
    std::map<char, std::unique_ptr<Block>> named_;
    // A name taken again keeps the old block alive: blocks that hold it as a child
    // still point at it.
    std::vector<std::unique_ptr<Block>> replaced_;
    std::uint64_t courseChanges_ = 0;
    std::vector<const Touch*> unsettledRows_;
};
