#include "collection/undoable_commands.h"

#include <utility>

#include "collection/collection_doc.h"

namespace {

class MoveCommand : public CollectionCommand {
public:
    MoveCommand(unsigned from, unsigned to, std::string name)
        : CollectionCommand(std::move(name)), from_(from), to_(to) {}
    void apply(CVelmoraDoc& doc) override {
        moveElement(doc, from_, to_);
        select(doc, to_);
    }
    void revert(CVelmoraDoc& doc) override {
        moveElement(doc, to_, from_);
        select(doc, from_);
    }

private:
    unsigned from_;
    unsigned to_;
};

// Insert and Delete are each other's reverse: one puts the held composition in, the other
// takes it out and holds it.
class PlaceCommand : public CollectionCommand {
public:
    PlaceCommand(std::string name, unsigned position, std::unique_ptr<Comp> held,
                 unsigned selectedAfterRemoval)
        : CollectionCommand(std::move(name)),
          position_(position),
          held_(std::move(held)),
          selectedAfterRemoval_(selectedAfterRemoval) {}
    void apply(CVelmoraDoc& doc) override {
        if (held_)
            putIn(doc);
        else
            takeOut(doc);
    }
    void revert(CVelmoraDoc& doc) override { apply(doc); }

private:
    void putIn(CVelmoraDoc& doc) {
        insertAt(doc, position_, std::move(held_));
        select(doc, position_);
    }
    void takeOut(CVelmoraDoc& doc) {
        held_ = removeAt(doc, position_);
        select(doc, selectedAfterRemoval_);
    }

    unsigned position_;
    std::unique_ptr<Comp> held_;  // set while the composition is out of the collection
    unsigned selectedAfterRemoval_;
};

// Swapping is its own reverse: the command holds whichever version is not in the list.
// Deletes several compositions as one step; undone, each goes back to its own place.
class DeleteSeveralCommand : public CollectionCommand {
public:
    DeleteSeveralCommand(std::vector<unsigned> positions, unsigned currentBefore)
        : CollectionCommand("Delete"),
          positions_(std::move(positions)),
          currentBefore_(currentBefore) {}
    void apply(CVelmoraDoc& doc) override {
        // From the last, so that the positions before each are still the ones recorded.
        held_.resize(positions_.size());
        for (std::size_t i = positions_.size(); i-- > 0;) held_[i] = removeAt(doc, positions_[i]);
        // The composition after the first removed is current, or the new last one.
        select(doc, positions_.front());
    }
    void revert(CVelmoraDoc& doc) override {
        for (std::size_t i = 0; i < positions_.size(); ++i)
            insertAt(doc, positions_[i], std::move(held_[i]));
        held_.clear();
        select(doc, currentBefore_);
    }

private:
    std::vector<unsigned> positions_;  // ascending
    unsigned currentBefore_;
    std::vector<std::unique_ptr<Comp>> held_;  // while they are out of the collection
};

class EditCommand : public CollectionCommand {
public:
    EditCommand(unsigned position, std::unique_ptr<Comp> other)
        : CollectionCommand("Edit"), position_(position), other_(std::move(other)) {}
    void apply(CVelmoraDoc& doc) override {
        other_ = replaceAt(doc, position_, std::move(other_));
        select(doc, position_);
    }
    void revert(CVelmoraDoc& doc) override { apply(doc); }

private:
    unsigned position_;
    std::unique_ptr<Comp> other_;
};

class ReorderCommand : public CollectionCommand {
public:
    ReorderCommand(std::vector<unsigned> from, std::string name)
        : CollectionCommand(std::move(name)), from_(std::move(from)), back_(from_.size()) {
        for (unsigned i = 0; i < from_.size(); ++i) back_[from_[i]] = i;
    }
    void apply(CVelmoraDoc& doc) override { reorder(doc, from_); }
    void revert(CVelmoraDoc& doc) override { reorder(doc, back_); }

private:
    void reorder(CVelmoraDoc& doc, const std::vector<unsigned>& from) {
        const unsigned position = doc.currentPosition();
        permute(doc, from);
        select(doc, position);
    }

    std::vector<unsigned> from_;  // the order applied
    std::vector<unsigned> back_;  // its inverse
};

class AppendCommand : public CollectionCommand {
public:
    AppendCommand(std::vector<std::unique_ptr<Comp>> comps, unsigned selectedBefore,
                  std::string name)
        : CollectionCommand(std::move(name)),
          held_(std::move(comps)),
          count_(held_.size()),
          selectedBefore_(selectedBefore) {}
    void apply(CVelmoraDoc& doc) override {
        appendAll(doc, std::move(held_));
        held_.clear();
        select(doc, static_cast<long long>(doc.count()) - 1);
    }
    void revert(CVelmoraDoc& doc) override {
        held_ = removeLast(doc, count_);
        select(doc, selectedBefore_);
    }

private:
    std::vector<std::unique_ptr<Comp>> held_;  // while they are out of the collection
    std::size_t count_;
    unsigned selectedBefore_;
};

}  // namespace

std::unique_ptr<CollectionCommand> makeMoveCommand(unsigned from, unsigned to, std::string name) {
    return std::make_unique<MoveCommand>(from, to, std::move(name));
}

std::unique_ptr<CollectionCommand> makeInsertCommand(unsigned position, std::unique_ptr<Comp> comp,
                                                     unsigned selectedBefore) {
    return std::make_unique<PlaceCommand>("Insert", position, std::move(comp), selectedBefore);
}

std::unique_ptr<CollectionCommand> makeDeleteCommand(unsigned position) {
    // Once removed, the one after it is current, or the new last one (select clamps).
    return std::make_unique<PlaceCommand>("Delete", position, nullptr, position);
}

std::unique_ptr<CollectionCommand> makeDeleteSeveralCommand(std::vector<unsigned> positions,
                                                            unsigned currentBefore) {
    return std::make_unique<DeleteSeveralCommand>(std::move(positions), currentBefore);
}

std::unique_ptr<CollectionCommand> makeEditCommand(unsigned position,
                                                   std::unique_ptr<Comp> edited) {
    return std::make_unique<EditCommand>(position, std::move(edited));
}

std::unique_ptr<CollectionCommand> makeReorderCommand(std::vector<unsigned> from,
                                                      std::string name) {
    return std::make_unique<ReorderCommand>(std::move(from), std::move(name));
}

std::unique_ptr<CollectionCommand> makeAppendCommand(std::vector<std::unique_ptr<Comp>> comps,
                                                     unsigned selectedBefore, std::string name) {
    return std::make_unique<AppendCommand>(std::move(comps), selectedBefore, std::move(name));
}
