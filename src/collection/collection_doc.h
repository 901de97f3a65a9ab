#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "collection/collection_file.h"
#include "model/comp.h"

class DocumentHost;

// The collection: an ordered list of compositions with one current position, its file,
// and the commands that move through it and rearrange it. Framework-free: everything a
// desktop framework would do for it goes through the host.
class CVelmoraDoc {
public:
    explicit CVelmoraDoc(DocumentHost& host);
    ~CVelmoraDoc();
    CVelmoraDoc(const CVelmoraDoc&) = delete;
    CVelmoraDoc& operator=(const CVelmoraDoc&) = delete;

    unsigned count() const { return static_cast<unsigned>(compList.size()); }
    Comp* currentComp() const { return compList.empty() ? nullptr : current->get(); }
    unsigned currentPosition() const { return position; }
    bool takeScrollPending();
    bool takeReprovePending();
    const CompList& compositions() const { return compList; }
    DocumentHost& host() const { return host_; }

    // Targets may lie outside the collection; both clamp them.
    void goTo(long long target, bool fromStart = false);
    void moveCurrentTo(long long target);

    void newComposition();
    void editCurrent();
    void deleteCurrent();
    void sort();

    void save(std::ostream& file) const;
    // Replaces the collection with the file's compositions, but for a file that holds no
    // composition record, which leaves it as it was. Answers what the front end must say.
    ReadingFindings load(std::istream& file);
    void clear();

    // Adds at the end without moving the current position (Import).
    void append(std::unique_ptr<Comp> comp);
    // Makes the last composition current and sets both pending flags (Import).
    void selectLast();

    // Runs a menu or accelerator command that concerns the collection; false if the
    // command is not the document's. In document_commands.cpp, beside the commands.
    bool onCommand(int commandId);

private:
    void setPending();
    long long clampToCollection(long long target) const;  // the collection must not be empty
    // Moves the current position to target, which may be one past the last element.
    void stepTo(long long target);

    DocumentHost& host_;
    CompList compList;
    unsigned position = 0;
    CompList::iterator current;  // designates the element at position while non-empty
    bool scrollPending = true;
    bool reprovePending = true;
};
