#pragma once

#include <memory>
#include <string>
#include <vector>

#include "collection/undo_history.h"

// The undoable changes of a collection. Each is made by CVelmoraDoc and applied through
// its history; after apply or revert the composition concerned is current.

// Moves the composition at from to to (different positions).
std::unique_ptr<CollectionCommand> makeMoveCommand(unsigned from, unsigned to, std::string name);
// Adds comp at the position ("Insert"); undone, the position before goes back to selectedBefore.
std::unique_ptr<CollectionCommand> makeInsertCommand(unsigned position, std::unique_ptr<Comp> comp,
                                                     unsigned selectedBefore);
// Removes the composition at the position ("Delete").
std::unique_ptr<CollectionCommand> makeDeleteCommand(unsigned position);
// Removes the compositions at the positions, ascending and distinct, as one step
// ("Delete"); undone, the position current before is current again.
std::unique_ptr<CollectionCommand> makeDeleteSeveralCommand(std::vector<unsigned> positions,
                                                            unsigned currentBefore);
// Puts edited in the place of the composition at the position ("Edit").
std::unique_ptr<CollectionCommand> makeEditCommand(unsigned position, std::unique_ptr<Comp> edited);
// Reorders the collection: position i receives the composition at from[i] ("Sort"). The
// current position keeps its index.
std::unique_ptr<CollectionCommand> makeReorderCommand(std::vector<unsigned> from, std::string name);
// Appends the compositions and makes the last one current ("Import").
std::unique_ptr<CollectionCommand> makeAppendCommand(std::vector<std::unique_ptr<Comp>> comps,
                                                     unsigned selectedBefore, std::string name);
