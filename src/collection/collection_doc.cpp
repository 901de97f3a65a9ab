/*
 * Holds the collection as a linked list that owns the compositions, with an iterator and a
 * position number for the current one and an index of raw pointers by position. Edits by the user
 * become commands: perform applies one, records it in the history and notifies host and observers,
 * while undo and redo run the recorded ones. The commands change the list through the primitives
 * near the end, which announce each change before and after making it. A primitive has to leave
 * list, index, iterator and position in agreement.
 */
#include "collection/collection_doc.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <sstream>
#include <string>

#include "collection/collection_observer.h"
#include "collection/comp_factory.h"
#include "collection/document_host.h"
#include "collection/undoable_commands.h"

namespace {

constexpr CollectionChange kReset{CollectionChange::Kind::Reset};

std::string recordOf(const Comp& comp) {
    std::ostringstream out;
    comp.write(out);
    return out.str();
}

// The same kind and every stored field the same: saving either writes the same bytes.
bool sameRecord(const Comp& a, const Comp& b) {
    // The kinds are compared first, so two compositions of different kinds are told apart without
    // writing either record.
    return a.prover() == b.prover() && recordOf(a) == recordOf(b);
}

}  // namespace

// current is initialised from compList, so compList has to be declared before it in the class.
CVelmoraDoc::CVelmoraDoc(DocumentHost& host) : host_(host), current(compList.end()) {}

CVelmoraDoc::~CVelmoraDoc() = default;

// Reading the flag also clears it, so one request is answered once. takeReprovePending works the
// same way.
bool CVelmoraDoc::takeScrollPending() {
    const bool pending = scrollPending;
    scrollPending = false;
    return pending;
}

bool CVelmoraDoc::takeReprovePending() {
    const bool pending = reprovePending;
    reprovePending = false;
    return pending;
}

void CVelmoraDoc::setPending() {
    scrollPending = true;
    reprovePending = true;
}

// The collection must not be empty: last would be -1, below the lower bound, which std::clamp does
// not allow. Both callers test for that first.
long long CVelmoraDoc::clampToCollection(long long target) const {
    const long long last = static_cast<long long>(compList.size()) - 1;
    return std::clamp(target, 0LL, last);
}

// Moves current and position together, without checking bounds. The target may run from 0 to the
// size, where the size stands for end(); insertAt and moveElement rely on that.
void CVelmoraDoc::stepTo(long long target) {
    // One element at a time, so moving by n costs n steps.
    while (position < target) {
        ++current;
        ++position;
    }
    while (position > target) {
        --current;
        --position;
    }
}

// With fromStart the iterator is found afresh from the first element. The target is a copy, so
// sort can pass position itself although it is reset here. An empty collection takes no step but
// still has its views updated.
void CVelmoraDoc::goTo(long long target, bool fromStart) {
    if (fromStart) {
        position = 0;
        current = compList.begin();
    }
    if (!compList.empty()) stepTo(clampToCollection(target));
    setPending();
    host_.updateAllViews();
}

void CVelmoraDoc::moveCurrentTo(long long target, std::string name) {
    if (compList.empty()) {
        host_.updateAllViews();
        return;
    }
    // In a collection of five, a target of 7 becomes 4 and -1 becomes 0.
    target = clampToCollection(target);
    // Already there (Up on the first, say): nothing changes.
    if (target == position) {
        goTo(position);
        return;
    }
    perform(makeMoveCommand(position, static_cast<unsigned>(target), std::move(name)));
}

void CVelmoraDoc::newComposition() {
    std::unique_ptr<Comp> comp = makeNewComp(currentComp());
    const std::optional<int> kind = host_.runCompositionDialog(*comp);
    if (!kind) {
        host_.updateAllViews();
        return;
    }
    currentProverKind = *kind;
    // When the dialog returns another kind than the object has, a new object is made from the
    // edited one.
    if (*kind != comp->prover()) comp = makeComp(comp.get());
    // count() is the place after the last element, so the new composition goes to the end,
    // whichever one is current.
    perform(makeInsertCommand(count(), std::move(comp), position));
}

void CVelmoraDoc::editCurrent() {
    if (compList.empty()) {
        host_.updateAllViews();
        return;
    }
    // The dialog edits a copy: Cancel, or OK without a change, leaves the collection and
    // its history as they were.
    std::unique_ptr<Comp> edited = (*current)->clone();
    const std::optional<int> kind = host_.runCompositionDialog(*edited);
    // After Cancel the remembered kind becomes that of the current composition.
    currentProverKind = kind.value_or((*current)->prover());
    if (!kind) {
        host_.updateAllViews();
        return;
    }
    if (*kind != edited->prover()) edited = makeComp(edited.get());
    // Compared after any change of kind, so that OK without an effect adds no step to the history.
    if (sameRecord(*edited, **current)) {
        host_.updateAllViews();
        return;
    }
    perform(makeEditCommand(position, std::move(edited)));
}

std::vector<unsigned> CVelmoraDoc::selectedPositions() const {
    std::vector<unsigned> selected = host_.selectedPositions();
    // The host's positions may reach past the end, repeat or come in any order. With five
    // compositions, 4, 1, 4, 9 becomes 1, 4.
    std::erase_if(selected, [this](unsigned at) { return at >= count(); });
    std::sort(selected.begin(), selected.end());
    // unique drops only neighbouring equals, so the sort has to come before it.
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

void CVelmoraDoc::deleteCurrent() {
    if (compList.empty()) {
        host_.updateAllViews();
        return;
    }
    // Several selected are deleted together; one, or none, leaves it to the current one.
    std::vector<unsigned> selected = selectedPositions();
    if (selected.size() > 1) {
        perform(makeDeleteSeveralCommand(std::move(selected), position));
        return;
    }
    perform(makeDeleteCommand(position));
}

void CVelmoraDoc::sort() {
    // The collection order is not a strict weak ordering, so only a merge sort that
    // merges adjacent runs is safe with it; the list's own sort is one, and stable. It
    // sorts the positions, so the order found is the change that Undo takes back.
    std::list<unsigned> order;
    for (unsigned i = 0; i < count(); ++i) order.push_back(i);
    order.sort(
        [this](unsigned a, unsigned b) { return byPosition_[a]->sortsBefore(*byPosition_[b]); });
    std::vector<unsigned> from(order.begin(), order.end());
    bool inOrder = true;
    // from[i] is the old position of the composition that belongs at i, so 0, 1, 2 and so on means
    // that nothing moves. {2, 0, 1} would put the third composition first.
    for (unsigned i = 0; i < from.size() && inOrder; ++i) inOrder = from[i] == i;
    // No command is made for an unchanged order, so Undo gets no step that does nothing.
    if (inOrder) {
        goTo(position, true);
        return;
    }
    perform(makeReorderCommand(std::move(from), "Sort"));
}

void CVelmoraDoc::appendAll(std::vector<std::unique_ptr<Comp>> comps, std::string name) {
    if (comps.empty()) return;
    perform(makeAppendCommand(std::move(comps), position, std::move(name)));
}

// Writes the records one after another and leaves the history alone; it is markSaved that marks
// the state as clean.
void CVelmoraDoc::save(std::ostream& file) const {
    for (const auto& comp : compList) comp->write(file);
}

ReadingFindings CVelmoraDoc::load(std::istream& file) {
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const CollectionFile framed = frameCollectionFile(bytes);
    // Returns before anything is touched, so a file without records leaves the open collection and
    // its history in place.
    if (framed.findings.holdsNoRecord) return framed.findings;
    aboutToChange(kReset);
    compList.clear();
    // The recorded commands refer to positions in the old collection and could not be undone on
    // the new one.
    history_.clear();
    for (const std::string& record : framed.records) compList.push_back(makeComp(record));
    position = 0;
    // Clearing the list invalidated current, so it is set again before the observers hear of the
    // change.
    current = compList.begin();
    rebuildIndex();
    setPending();
    changed(kReset);
    for (CollectionObserver* observer : observers_) observer->historyChanged();
    return framed.findings;
}

void CVelmoraDoc::clear() {
    aboutToChange(kReset);
    compList.clear();
    history_.clear();
    position = 0;
    current = compList.end();
    rebuildIndex();
    setPending();
    changed(kReset);
    for (CollectionObserver* observer : observers_) observer->historyChanged();
}

// Goes straight to the primitive, so no undo step is recorded. The current composition stays the
// same unless the collection was empty.
void CVelmoraDoc::append(std::unique_ptr<Comp> comp) {
    std::vector<std::unique_ptr<Comp>> one;
    one.push_back(std::move(comp));
    appendElements(std::move(one));
}

// Jumps to the end directly instead of stepping. Unlike goTo it only sets the pending flags and
// does not update the views.
void CVelmoraDoc::selectLast() {
    if (!compList.empty()) {
        current = std::prev(compList.end());
        position = count() - 1;
    }
    setPending();
}

void CVelmoraDoc::undo() {
    CollectionCommand* command = history_.stepBack();
    if (command == nullptr) {
        host_.updateAllViews();
        return;
    }
    // The history keeps the command after stepping back, which is what lets redo apply it again.
    command->revert(*this);
    historyStepped();
}

void CVelmoraDoc::redo() {
    CollectionCommand* command = history_.stepForward();
    if (command == nullptr) {
        host_.updateAllViews();
        return;
    }
    // Applied directly and not through perform, which would push the command a second time.
    command->apply(*this);
    historyStepped();
}

void CVelmoraDoc::markSaved() {
    history_.markClean();
    host_.setModified(false);
    for (CollectionObserver* observer : observers_) observer->historyChanged();
}

void CVelmoraDoc::addObserver(CollectionObserver* observer) {
    observers_.push_back(observer);
}

void CVelmoraDoc::removeObserver(CollectionObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Applied before it is pushed, so a command whose apply throws never enters the history.
void CVelmoraDoc::perform(std::unique_ptr<CollectionCommand> command) {
    command->apply(*this);
    history_.push(std::move(command));
    historyStepped();
}

void CVelmoraDoc::historyStepped() {
    // Asked of the history each time, so undoing back to the saved state clears the modified mark.
    host_.setModified(!history_.isClean());
    for (CollectionObserver* observer : observers_) observer->historyChanged();
}

void CVelmoraDoc::aboutToChange(const CollectionChange& change) {
    for (CollectionObserver* observer : observers_) observer->collectionAboutToChange(change);
}

void CVelmoraDoc::changed(const CollectionChange& change) {
    for (CollectionObserver* observer : observers_) observer->collectionChanged(change);
}

void CVelmoraDoc::rebuildIndex() {
    byPosition_.clear();
    byPosition_.reserve(compList.size());
    for (const auto& comp : compList) byPosition_.push_back(comp.get());
}

void CVelmoraDoc::insertAt(unsigned at, std::unique_ptr<Comp> comp) {
    const CollectionChange change{CollectionChange::Kind::Inserted, at, 1};
    aboutToChange(change);
    // at may equal the count; current is then end() and the insertion appends. The new element
    // becomes current, and position already has its number.
    stepTo(at);
    current = compList.insert(current, std::move(comp));
    byPosition_.insert(byPosition_.begin() + at, current->get());
    changed(change);
}

std::unique_ptr<Comp> CVelmoraDoc::removeAt(unsigned at) {
    const CollectionChange change{CollectionChange::Kind::Removed, at, 1};
    aboutToChange(change);
    stepTo(at);
    // Ownership is taken out first, so erasing the node does not destroy the composition that is
    // returned.
    std::unique_ptr<Comp> comp = std::move(*current);
    current = compList.erase(current);
    byPosition_.erase(byPosition_.begin() + at);
    // erase leaves current on the following element, which now has position at. After the last one
    // there is none, so both step back: removing position 4 of five leaves 3 current.
    if (current == compList.end() && !compList.empty()) {
        --current;
        --position;
    }
    if (compList.empty()) position = 0;
    changed(change);
    return comp;
}

void CVelmoraDoc::moveElement(unsigned from, unsigned to) {
    const CollectionChange change{CollectionChange::Kind::Moved, from, 1, to};
    aboutToChange(change);
    stepTo(from);
    // Moving down, the node goes in before the element after the target, which may be
    // the end.
    const CompList::iterator moving = current;
    const bool movingDown = from < to;
    stepTo(movingDown ? to + 1 : to);
    // The step went one past the target. Moving 1 to 3 in A B C D E stops at E with position 4; B
    // is linked in before E, giving A C D B E, and its position is 3.
    if (movingDown) --position;
    // Relink the node rather than copy the composition.
    compList.splice(current, compList, moving);
    // splice leaves current on the element after the moved one, so it is set to the moved node,
    // which position already describes.
    current = moving;
    const auto at = [this](unsigned i) { return byPosition_.begin() + i; };
    // Rotates only the stretch between the two places. Moving 1 to 3 turns B C D into C D B, and
    // moving 3 to 1 turns B C D into D B C.
    if (movingDown)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    changed(change);
}

std::unique_ptr<Comp> CVelmoraDoc::replaceAt(unsigned at, std::unique_ptr<Comp> comp) {
    const CollectionChange change{CollectionChange::Kind::Replaced, at, 1};
    aboutToChange(change);
    stepTo(at);
    // After the swap comp holds the old composition, and returning it lets the caller put it back
    // with another call.
    current->swap(comp);
    byPosition_[at] = current->get();
    changed(change);
    return comp;
}

// from must name each old position exactly once. A repeated one would relink the same node again,
// and one left out would be destroyed with the leftover list.
void CVelmoraDoc::permute(const std::vector<unsigned>& from) {
    const CollectionChange change{CollectionChange::Kind::Reordered, 0, count()};
    aboutToChange(change);
    std::vector<CompList::iterator> nodes;
    nodes.reserve(compList.size());
    for (auto node = compList.begin(); node != compList.end(); ++node) nodes.push_back(node);
    // Relinking keeps every node, so the iterators stay valid in the new order.
    CompList ordered;
    for (unsigned source : from) ordered.splice(ordered.end(), compList, nodes[source]);
    compList.swap(ordered);
    // The position number stays and the composition under it changes: with from {2, 0, 1} and
    // position 0, the one formerly at 2 becomes current.
    if (!compList.empty()) current = nodes[from[position]];
    rebuildIndex();
    changed(change);
}

void CVelmoraDoc::appendElements(std::vector<std::unique_ptr<Comp>> comps) {
    // count() is read before anything is added, so the change names the place of the first new
    // element.
    const CollectionChange change{CollectionChange::Kind::Inserted, count(),
                                  static_cast<unsigned>(comps.size())};
    aboutToChange(change);
    const bool wasEmpty = compList.empty();
    for (auto& comp : comps) {
        // The raw pointer is taken before the move empties comp.
        byPosition_.push_back(comp.get());
        compList.push_back(std::move(comp));
    }
    // current was end() in an empty list and would stay there. Otherwise adding at the end does
    // not disturb it.
    if (wasEmpty) {
        current = compList.begin();
        position = 0;
    }
    changed(change);
}

// n must not exceed the count, or first would wrap around.
std::vector<std::unique_ptr<Comp>> CVelmoraDoc::removeLast(std::size_t n) {
    const unsigned first = count() - static_cast<unsigned>(n);
    const CollectionChange change{CollectionChange::Kind::Removed, first, static_cast<unsigned>(n)};
    aboutToChange(change);
    // The current position may not stay on an element about to go.
    if (first > 0 && position >= first) stepTo(first - 1);
    std::vector<std::unique_ptr<Comp>> removed(n);
    // Taken from the back but stored by index, so the result is in collection order and can be
    // appended again as it is.
    for (std::size_t i = n; i-- > 0;) {
        removed[i] = std::move(compList.back());
        compList.pop_back();
    }
    byPosition_.resize(first);
    if (compList.empty()) {
        position = 0;
        current = compList.end();
    }
    changed(change);
    return removed;
}

// CollectionCommand's access to the primitives.

void CollectionCommand::insertAt(CVelmoraDoc& doc, unsigned position, std::unique_ptr<Comp> comp) {
    doc.insertAt(position, std::move(comp));
}

std::unique_ptr<Comp> CollectionCommand::removeAt(CVelmoraDoc& doc, unsigned position) {
    return doc.removeAt(position);
}

void CollectionCommand::moveElement(CVelmoraDoc& doc, unsigned from, unsigned to) {
    doc.moveElement(from, to);
}

std::unique_ptr<Comp> CollectionCommand::replaceAt(CVelmoraDoc& doc, unsigned position,
                                                   std::unique_ptr<Comp> comp) {
    return doc.replaceAt(position, std::move(comp));
}

void CollectionCommand::permute(CVelmoraDoc& doc, const std::vector<unsigned>& from) {
    doc.permute(from);
}

void CollectionCommand::appendAll(CVelmoraDoc& doc, std::vector<std::unique_ptr<Comp>> comps) {
    // Calls the primitive and not the document's own appendAll, which would perform and record a
    // further command.
    doc.appendElements(std::move(comps));
}

std::vector<std::unique_ptr<Comp>> CollectionCommand::removeLast(CVelmoraDoc& doc,
                                                                 std::size_t count) {
    return doc.removeLast(count);
}

void CollectionCommand::select(CVelmoraDoc& doc, long long position) {
    // goTo clamps the position and updates the views, so a command may ask for a place that its
    // change has removed.
    doc.goTo(position);
}
