#include "collection/undo_history.h"

void UndoHistory::push(std::unique_ptr<CollectionCommand> command) {
    // The saved state lay among the commands that can no longer be redone: nothing leads
    // back to it now.
    if (clean_ && *clean_ > applied_) clean_.reset();
    commands_.resize(applied_);
    commands_.push_back(std::move(command));
    applied_ = commands_.size();
}

std::string UndoHistory::undoName() const {
    return canUndo() ? commands_[applied_ - 1]->name() : std::string();
}

std::string UndoHistory::redoName() const {
    return canRedo() ? commands_[applied_]->name() : std::string();
}

CollectionCommand* UndoHistory::stepBack() {
    if (!canUndo()) return nullptr;
    return commands_[--applied_].get();
}

CollectionCommand* UndoHistory::stepForward() {
    if (!canRedo()) return nullptr;
    return commands_[applied_++].get();
}

void UndoHistory::clear() {
    commands_.clear();
    applied_ = 0;
    clean_ = 0;
}

void UndoHistory::markClean() {
    clean_ = applied_;
}
