#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/comp.h"

class CVelmoraDoc;

// One undoable change of a collection. apply makes it (again), revert takes it back; each
// leaves the collection as the other found it, the same composition objects included, so
// the commands before and after it in the history still fit. The commands themselves are
// in collection_commands.cpp; they change the document only through the primitives here.
class CollectionCommand {
public:
    explicit CollectionCommand(std::string name) : name_(std::move(name)) {}
    virtual ~CollectionCommand() = default;
    CollectionCommand(const CollectionCommand&) = delete;
    CollectionCommand& operator=(const CollectionCommand&) = delete;

    // What the Edit menu calls it: "Delete" for "Undo Delete".
    const std::string& name() const { return name_; }
    virtual void apply(CVelmoraDoc& doc) = 0;
    virtual void revert(CVelmoraDoc& doc) = 0;

protected:
    // The document's primitive changes. Each keeps the current position valid and tells
    // the document's observers; none records anything in the history.
    static void insertAt(CVelmoraDoc& doc, unsigned position, std::unique_ptr<Comp> comp);
    static std::unique_ptr<Comp> removeAt(CVelmoraDoc& doc, unsigned position);
    static void moveElement(CVelmoraDoc& doc, unsigned from, unsigned to);
    // Puts comp at the position and returns the composition that was there.
    static std::unique_ptr<Comp> replaceAt(CVelmoraDoc& doc, unsigned position,
                                           std::unique_ptr<Comp> comp);
    // Position i receives the composition that was at from[i]; from is a permutation.
    static void permute(CVelmoraDoc& doc, const std::vector<unsigned>& from);
    static void appendAll(CVelmoraDoc& doc, std::vector<std::unique_ptr<Comp>> comps);
    static std::vector<std::unique_ptr<Comp>> removeLast(CVelmoraDoc& doc, std::size_t count);
    // Makes the composition at the position current (clamped), as a move to it does.
    static void select(CVelmoraDoc& doc, long long position);

private:
    std::string name_;
};

// The commands applied to a collection, in order, with a marker at the state that was last
// saved: the collection is modified exactly when the history stands elsewhere.
class UndoHistory {
public:
    // Records a command that has just been applied; what could have been redone is dropped.
    void push(std::unique_ptr<CollectionCommand> command);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < commands_.size(); }
    // The names of the commands that undo and redo would take back or make again; empty
    // when there is none.
    std::string undoName() const;
    std::string redoName() const;

    // The command that undo reverts (nullptr: none); the history then stands before it.
    CollectionCommand* stepBack();
    // The command that redo applies again (nullptr: none); the history then stands after it.
    CollectionCommand* stepForward();

    // Forgets every command; the state now is the saved one.
    void clear();
    // The state now is the saved one.
    void markClean();
    bool isClean() const { return clean_ == applied_; }
    std::size_t size() const { return commands_.size(); }

private:
    std::vector<std::unique_ptr<CollectionCommand>> commands_;
    std::size_t applied_ = 0;               // commands_[0, applied_) are in effect
    std::optional<std::size_t> clean_ = 0;  // applied_ at the saved state; none: unreachable
};
