#pragma once

// What changed in a collection's list of compositions, for views that mirror it. Positions
// count from 0 in collection order.
struct CollectionChange {
    enum class Kind {
        Reset,      // a new list altogether (Open, New)
        Inserted,   // count compositions now start at first
        Removed,    // the count compositions that started at first are gone
        Moved,      // the composition at first is now at to; those between shift by one
        Replaced,   // the composition at first is another object, or has other fields
        Reordered,  // the same compositions in another order (Sort)
    };
    Kind kind = Kind::Reset;
    unsigned first = 0;
    unsigned count = 0;
    unsigned to = 0;
};

// Told of every change to a collection's list, once before the list changes and once
// after, so that a view can keep its own state in step (Qt's models need both).
class CollectionObserver {
public:
    virtual ~CollectionObserver() = default;
    virtual void collectionAboutToChange(const CollectionChange& change) = 0;
    virtual void collectionChanged(const CollectionChange& change) = 0;
    // The undo history gained, lost or stepped over a change.
    virtual void historyChanged() {}
};
