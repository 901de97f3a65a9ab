#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "collection/collection_file.h"
#include "collection/undo_history.h"
#include "model/comp.h"

class CollectionObserver;
struct CollectionChange;
class DocumentHost;

// The collection: an ordered list of compositions with one current position, its file,
// the commands that move through it and rearrange it, and the history that undoes them.
// Framework-free: everything a desktop framework would do for it goes through the host.
class CVelmoraDoc {
public:
    explicit CVelmoraDoc(DocumentHost& host);
    ~CVelmoraDoc();
    CVelmoraDoc(const CVelmoraDoc&) = delete;
    CVelmoraDoc& operator=(const CVelmoraDoc&) = delete;

    unsigned count() const { return static_cast<unsigned>(compList.size()); }
    Comp* currentComp() const { return compList.empty() ? nullptr : current->get(); }
    unsigned currentPosition() const { return position; }
    // The composition at a position below count(), in constant time.
    Comp* compositionAt(unsigned at) const { return byPosition_[at]; }
    bool takeScrollPending();
    bool takeReprovePending();
    const CompList& compositions() const { return compList; }
    DocumentHost& host() const { return host_; }
    // The positions the host reports selected that lie in the collection, ascending.
    std::vector<unsigned> selectedPositions() const;

    // Targets may lie outside the collection; both clamp them.
    void goTo(long long target, bool fromStart = false);
    // name: what the Edit menu calls the move ("Move Down").
    void moveCurrentTo(long long target, std::string name = "Move");

    // Each of these changes is one step of the undo history. A dialog cancelled, or a
    // change that changes nothing, leaves the collection and the history as they were.
    void newComposition();
    void editCurrent();
    // The compositions selected in the host when there are several, else the current one.
    void deleteCurrent();
    void sort();
    // Adds the compositions at the end as one change and makes the last one current.
    void appendAll(std::vector<std::unique_ptr<Comp>> comps, std::string name);

    void save(std::ostream& file) const;
    // Replaces the collection with the file's compositions and forgets the undo history,
    // but for a file that holds no composition record, which leaves both as they were.
    // Answers what the front end must say.
    ReadingFindings load(std::istream& file);
    void clear();

    // Adds at the end without moving the current position and without a step in the
    // undo history (for building a collection).
    void append(std::unique_ptr<Comp> comp);
    // Makes the last composition current and sets both pending flags.
    void selectLast();

    // The undo history. The host's modified flag follows it: set after a change, cleared
    // when undo or redo come back to the state last saved.
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    std::string undoName() const { return history_.undoName(); }
    std::string redoName() const { return history_.redoName(); }
    void undo();
    void redo();
    // The collection as it stands is what its file holds (after a save).
    void markSaved();

    // Observers are told of every change to the list; they must outlive the document or
    // remove themselves.
    void addObserver(CollectionObserver* observer);
    void removeObserver(CollectionObserver* observer);

    // Runs a menu or accelerator command that concerns the collection; false if the
    // command is not the document's. In document_commands.cpp, beside the commands.
    bool onCommand(int commandId);

private:
    friend class CollectionCommand;

    void setPending();
    long long clampToCollection(long long target) const;  // the collection must not be empty
    // Moves the current position to target, which may be one past the last element.
    void stepTo(long long target);
    void perform(std::unique_ptr<CollectionCommand> command);
    void historyStepped();
    void aboutToChange(const CollectionChange& change);
    void changed(const CollectionChange& change);
    void rebuildIndex();

    // The primitive changes that the commands are made of (see CollectionCommand).
    void insertAt(unsigned at, std::unique_ptr<Comp> comp);
    std::unique_ptr<Comp> removeAt(unsigned at);
    void moveElement(unsigned from, unsigned to);
    std::unique_ptr<Comp> replaceAt(unsigned at, std::unique_ptr<Comp> comp);
    void permute(const std::vector<unsigned>& from);
    void appendElements(std::vector<std::unique_ptr<Comp>> comps);
    std::vector<std::unique_ptr<Comp>> removeLast(std::size_t n);

    DocumentHost& host_;
    CompList compList;
    std::vector<Comp*> byPosition_;  // compList's elements in order, for constant-time access
    unsigned position = 0;
    CompList::iterator current;  // designates the element at position while non-empty
    bool scrollPending = true;
    bool reprovePending = true;
    UndoHistory history_;
    std::vector<CollectionObserver*> observers_;
};
