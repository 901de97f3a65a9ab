/*
 * Runs, prints and frees the nodes of a parsed touch. Leaf nodes act on the running proof, while
 * composite nodes run their children through expression handles, which count each child against
 * the run's limits. Chains of lists and of match clauses are walked in loops that bypass the
 * handles of their links, so those loops call enter_node and leave_node themselves. A break
 * travels as a script_exception from exception_node out to an enclosing repeated_node. Notations,
 * transpositions and patterns are read in the constructors, so bad text fails when the node is
 * made, not when it runs.
 */
#include "siril/expression_nodes.h"

#include <cstdint>
#include <mutex>
#include <ostream>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "ringing/music_set.h"
#include "ringing/place_notation.h"
#include "siril/running_proof.h"
#include "siril/siril_error.h"

namespace {

// The next link of a chain of lists or of match clauses, or null: a type test is all it
// takes, as nothing derives from either.
template <typename Link>
const Link* link_of(const expression::node* n) {
    // The null test has to come first: typeid on a dereferenced null pointer to a polymorphic type
    // throws std::bad_typeid.
    return n != nullptr && typeid(*n) == typeid(Link) ? static_cast<const Link*>(n) : nullptr;
}
template <typename Link>
const Link* link_of(const expression& e) {
    return link_of<Link>(e.get());
}

}  // namespace

void nop_node::print(std::ostream& out) const {
    out << "{null}";
}

list_node::~list_node() {
    // Frees a long chain of lists one link at a time rather than by nested destructors.
    std::shared_ptr<const node> next = items_.back().take();
    // A use count of 1 means that this loop holds the only reference. A tail that something else
    // still shares is left whole for its last owner to free.
    while (next && next.use_count() == 1) {
        const auto* link = link_of<list_node>(next.get());
        if (!link) break;
        // The tail is taken out before next lets go of the link, so the link's own destructor
        // finds a null last item and does not recurse.
        std::shared_ptr<const node> after = const_cast<list_node*>(link)->items_.back().take();
        next = std::move(after);
    }
}

void list_node::print(std::ostream& out) const {
    // Counts the brackets to close at the end: the items a, b, c print as "( a, ( b, c ) )", one
    // pair for each item but the last.
    int open = 0;
    const list_node* at = this;
    for (;;) {
        const std::size_t last = at->items_.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            out << "( ";
            at->items_[i].print(out);
            out << ", ";
            ++open;
        }
        const auto* next = link_of<list_node>(at->items_[last]);
        if (!next) {
            at->items_[last].print(out);
            break;
        }
        at = next;
    }
    while (open-- > 0) out << " )";
}

void list_node::execute(running_proof& state) const {
    const list_node* at = this;
    for (;;) {
        const std::size_t last = at->items_.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            at->items_[i].execute(state);
            // The nested form of a, b, c has one inner list, (b, c), so one extra node is counted,
            // after a. None is due after b, as c is counted by its own handle.
            if (i + 1 == last) break;
            state.enter_node();  // each link to the rest is a node run, counted as one
            state.leave_node();
        }
        const auto* next = link_of<list_node>(at->items_[last]);
        if (!next) {
            at->items_[last].execute(state);
            return;
        }
        // The last item is a list that is walked here instead of through its handle, so its entry
        // is counted by hand. It is left at once, so a long chain does not hold an entry open for
        // each link.
        state.enter_node();
        state.leave_node();
        at = next;
    }
}

bool list_node::evaluate(running_proof& state) const {
    const list_node* at = this;
    for (;;) {
        const std::size_t last = at->items_.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            at->items_[i].execute(state);
            if (i + 1 == last) break;
            state.enter_node();
            state.leave_node();
        }
        const auto* next = link_of<list_node>(at->items_[last]);
        // The items before the last run only for their effects; the last one gives the value, and
        // throws if it has none to give.
        if (!next) return at->items_[last].evaluate(state);
        state.enter_node();
        state.leave_node();
        at = next;
    }
}

int list_node::type() const {
    const list_node* at = this;
    while (const auto* next = link_of<list_node>(at->items_.back())) at = next;
    return at->items_.back().type();
}

void repeated_node::print(std::ostream& out) const {
    out << count_ << ' ';
    child_.print(out);
}

void repeated_node::execute(running_proof& state) const {
    try {
        // A negative count never ends the loop by itself: only an exception, such as a break,
        // does. A count of 0 runs nothing.
        for (std::int64_t i = 0; count_ < 0 || i < count_; ++i) {
            const running_proof::progress before = state.progress_mark();
            child_.execute(state);
            const running_proof::progress after = state.progress_mark();
            // The remaining passes would repeat this one exactly; only their cost counts,
            // up to the pass that would run out of a limit, which then runs and stops.
            if (!running_proof::same_state(before, after)) continue;
            // With count_ 10 and i 2, 7 passes remain. If all 7 are skipped, i becomes 9 and the
            // loop ends; if 5 are, i becomes 7 and passes 8 and 9 still run. An endless repeat
            // passes -1 for the number remaining.
            const std::int64_t skipped =
                state.skip_passes(count_ < 0 ? -1 : count_ - i - 1, before, after);
            if (count_ >= 0) i += skipped;
        }
    } catch (const script_exception& e) {
        // A break ends this loop alone and the proof goes on after it; an abort passes through to
        // the caller.
        if (e.code != script_exception::do_break) throw;
    }
}

void string_node::print(std::ostream& out) const {
    out << '"' << text_ << '"';
}

void string_node::execute(running_proof& state) const {
    state.output_string(text_);
}

void symbol_node::print(std::ostream& out) const {
    out << name_;
}

void symbol_node::execute(running_proof& state) const {
    state.execute_symbol(name_);
}

void assign_node::print(std::ostream& out) const {
    out << '(' << defn_.name << " = ";
    defn_.value.print(out);
    out << ')';
}

void assign_node::execute(running_proof& state) const {
    // The value is only bound to the name here, not run.
    state.define_local(defn_);
}

void exception_node::print(std::ostream& out) const {
    out << "break";
}

void exception_node::execute(running_proof&) const {
    throw script_exception{code_};
}

if_match_node::~if_match_node() {
    // Long chains of clauses are freed in a loop, as lists are.
    std::shared_ptr<const node> next = otherwise_.take();
    while (next && next.use_count() == 1) {
        const auto* clause = link_of<if_match_node>(next.get());
        if (!clause) break;
        std::shared_ptr<const node> after = const_cast<if_match_node*>(clause)->otherwise_.take();
        next = std::move(after);
    }
}

void if_match_node::print(std::ostream& out) const {
    // Each clause after the first is printed inside the one before it, so two clauses come out as
    // "{ a: b;{ c: d } }" and the closing braces are all owed until the end.
    int open = 0;
    const if_match_node* at = this;
    for (;;) {
        out << "{ ";
        at->test_.print(out);
        out << ": ";
        at->body_.print(out);
        ++open;
        if (at->otherwise_.isnull()) break;
        out << ';';
        const auto* next = link_of<if_match_node>(at->otherwise_);
        if (!next) {
            at->otherwise_.print(out);
            break;
        }
        at = next;
    }
    while (open-- > 0) out << " }";
}

void if_match_node::execute(running_proof& state) const {
    const if_match_node* at = this;
    for (;;) {
        // The first clause whose test holds wins; the tests after it are not run.
        if (state.evaluate_silently(at->test_)) {
            at->body_.execute(state);
            return;
        }
        const auto* next = link_of<if_match_node>(at->otherwise_);
        if (!next) {
            // What is left is not a clause: often a null handle, for which execute does nothing,
            // so a block where no test holds leaves the proof as it was.
            at->otherwise_.execute(state);
            return;
        }
        state.enter_node();
        state.leave_node();
        at = next;
    }
}

namespace {

using change_list = std::vector<ringing::change>;

// The changes of a place notation, read once in the program: a collection rings the same
// few methods in composition after composition, on every worker. Only notations read
// without an error are kept, and only so many, each of no great length. (Shared under a
// lock rather than kept a thread each: a thread's own objects with destructors hang the
// worker threads' exit under MinGW's runtime.)
std::shared_ptr<const change_list> changes_of(int bells, const std::string& notation) {
    constexpr std::size_t kLongestKept = 256;
    constexpr std::size_t kMostKept = 256;
    const auto read = [&] {
        change_list changes;
        ringing::read_place_notation(bells, notation.begin(), notation.end(),
                                     std::back_inserter(changes));
        return std::make_shared<const change_list>(std::move(changes));
    };
    if (notation.size() > kLongestKept) return read();
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const change_list>> kept;
    // The number of bells is part of the key because the same notation can give different changes
    // on different numbers of bells.
    std::string key(1, static_cast<char>(bells));
    key += notation;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (const auto found = kept.find(key); found != kept.end()) return found->second;
    }
    // Read without the lock, so other threads are not held up, and an error leaves the table
    // untouched. Two threads may read the same notation at once; emplace then keeps the first list
    // and the second thread uses its own equal one.
    std::shared_ptr<const change_list> changes = read();
    const std::lock_guard<std::mutex> held(lock);
    // Dropping the whole table is harmless to nodes already made, as each holds its own reference
    // to its changes.
    if (kept.size() >= kMostKept) kept.clear();
    kept.emplace(std::move(key), changes);
    return changes;
}

}  // namespace

pn_node::pn_node(int bells, const std::string& notation) {
    if (bells <= 0) throw siril_error("Must set number of bells before using place notation");
    changes_ = changes_of(bells, notation);
}

void pn_node::print(std::ostream& out) const {
    for (const ringing::change& c : *changes_) out << c.text() << '.';
}

void pn_node::execute(running_proof& state) const {
    state.apply_changes(*changes_);
}

transp_node::transp_node(int bells, const std::string& text) {
    if (bells == 0) throw siril_error("Must set number of bells before using transpostions");
    row_ = ringing::row(bells) * ringing::row(text);
    // The row was multiplied by rounds on the proof's bells, so this refuses a text that makes the
    // product come out at any other size.
    if (row_.bells() != bells) throw siril_error("Transposition is on the wrong number of bells");
}

void transp_node::print(std::ostream& out) const {
    out << '\'' << row_.text() << '\'';
}

void transp_node::execute(running_proof& state) const {
    state.apply_transposition(row_);
}

void and_node::print(std::ostream& out) const {
    left_.print(out);
    out << " && ";
    right_.print(out);
}

bool and_node::evaluate(running_proof& state) const {
    // The right side is not evaluated when the left is false, so the leading items of a list there
    // do not run either.
    return left_.evaluate(state) && right_.evaluate(state);
}

void or_node::print(std::ostream& out) const {
    left_.print(out);
    out << " || ";
    right_.print(out);
}

bool or_node::evaluate(running_proof& state) const {
    // Here the right side is skipped when the left is true.
    return left_.evaluate(state) || right_.evaluate(state);
}

pattern_node::pattern_node(int bells, const std::string& pattern) : pattern_(pattern) {
    music_ = std::make_unique<ringing::music_set>(bells);
    music_->add(ringing::music_details(pattern, 1));
    // The bell symbols allowed are those of rounds on this many bells: on 6 bells the set is
    // "123456*?[]", so a 7 is refused.
    const std::string allowed = ringing::row(bells).text() + "*?[]";
    if (pattern.find_first_not_of(allowed) != std::string::npos)
        throw siril_error("Illegal regular expression: " + pattern);
}

// Defined here, where music_set is a complete type, because the unique_ptr has to delete it and
// the header only declares it.
pattern_node::~pattern_node() = default;

void pattern_node::print(std::ostream& out) const {
    out << pattern_;
}

bool pattern_node::evaluate(running_proof& state) const {
    const ringing::row& r = state.current_row();
    // The current row is passed as a range of one. The result is kept in music_, which this const
    // method can change because unique_ptr does not pass const on, so evaluations of one node must
    // not overlap.
    music_->process_rows(&r, &r + 1, false);
    return music_->score(ringing::music_details::both_strokes) != 0;
}
