/*
 * Drives a document through its commands and checks that undo and redo restore the exact bytes,
 * the current position, the modified mark and the composition objects themselves. The fixture
 * joins a document, a scripted host that answers dialogs and reports the selection, and an
 * observer that mirrors the list from notifications. A test opens a generated collection, queues
 * any dialog answer the command will need, runs the command and then compares the saved bytes. The
 * mirror is checked before each notified change and again at the end of each test.
 */
#include "collection/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "collection/collection_doc.h"
#include "collection/collection_observer.h"
#include "collection/command_ids.h"
#include "collection/import_command.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace {

using testing_support::ScriptedHost;

// n Korvit compositions whose surnames name their first places, "c0" ..., in reverse
// collection order, so that Sort reverses them.
std::string collectionOf(int n) {
    std::string bytes;
    // For n = 2 the bytes are "p0|a1|t0S11|n2|cc0||p0|a2|t0S11|n1|cc1||". The first letter of a
    // field is its tag, so "cc0" is the surname c0, and the empty field ends the record.
    for (int i = 0; i < n; ++i)
        bytes += "p0|a" + std::to_string(i + 1) + "|t0S11|n" + std::to_string(n - i) + "|cc" +
                 std::to_string(i) + "||";
    return bytes;
}

std::string saved(const CVelmoraDoc& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// Joins the surnames with spaces. A composition without one adds just its separator, so a list
// ending in such a composition ends in a space, as the Import case expects.
std::string surnames(const CVelmoraDoc& doc) {
    std::string names;
    for (const auto& comp : doc.compositions()) {
        if (!names.empty()) names += ' ';
        names += comp->surname;
    }
    return names;
}

// A view that keeps its own copy of the list from the change notifications alone, as a
// table model does; it must always agree with the document.
class MirroringObserver : public CollectionObserver {
public:
    explicit MirroringObserver(const CVelmoraDoc& doc) : doc_(doc) { copyAll(); }

    void collectionAboutToChange(const CollectionChange& change) override {
        // The two notifications must come in strict pairs: a second announcement before the first
        // change is finished fails here, and a change without an announcement fails in
        // collectionChanged.
        EXPECT_FALSE(changing_);
        changing_ = true;
        // Before the change the document still holds what the mirror holds.
        EXPECT_TRUE(agrees());
        if (change.kind == CollectionChange::Kind::Moved ||
            change.kind == CollectionChange::Kind::Replaced) {
            EXPECT_LT(change.first, mirror_.size());
        }
    }
    void collectionChanged(const CollectionChange& change) override {
        EXPECT_TRUE(changing_);
        changing_ = false;
        using Kind = CollectionChange::Kind;
        switch (change.kind) {
            case Kind::Reset:
            // Neither kind is followed by position: the mirror is simply read afresh from the
            // document.
            case Kind::Reordered: copyAll(); break;
            case Kind::Inserted:
                // Going upwards keeps the positions right: with first = 5 and count = 3 the new
                // entries land at 5, 6 and 7, each read from the same position in the document.
                for (unsigned i = 0; i < change.count; ++i)
                    mirror_.insert(mirror_.begin() + change.first + i,
                                   doc_.compositionAt(change.first + i));
                break;
            case Kind::Removed:
                mirror_.erase(mirror_.begin() + change.first,
                              mirror_.begin() + change.first + change.count);
                break;
            // The target is counted after the entry has been taken out. Moving position 2 of five
            // to the end leaves four entries and inserts at 4; a target counted before the removal
            // would be one too far. The pointer is saved first because erase drops it from the
            // mirror.
            case Kind::Moved: {
                const Comp* moved = mirror_[change.first];
                mirror_.erase(mirror_.begin() + change.first);
                mirror_.insert(mirror_.begin() + change.to, moved);
                break;
            }
            case Kind::Replaced: mirror_[change.first] = doc_.compositionAt(change.first); break;
        }
        ++changes;
    }
    void historyChanged() override { ++historySteps; }

    // Compares objects by address, so an equal copy in the right place does not count. It also
    // checks that compositionAt and the iteration over compositions() give the same order.
    bool agrees() const {
        std::vector<const Comp*> actual;
        for (const auto& comp : doc_.compositions()) actual.push_back(comp.get());
        for (unsigned i = 0; i < doc_.count(); ++i)
            if (doc_.compositionAt(i) != actual[i]) return false;
        return actual == mirror_;
    }

    int changes = 0;
    int historySteps = 0;

private:
    void copyAll() {
        mirror_.clear();
        for (const auto& comp : doc_.compositions()) mirror_.push_back(comp.get());
    }

    const CVelmoraDoc& doc_;
    // Pointers to compositions the mirror does not own. They are compared but not dereferenced, so
    // an entry may go stale while a change is under way.
    std::vector<const Comp*> mirror_;
    // True between the announcement of a change and its completion.
    bool changing_ = false;
};

class UndoHistoryTest : public ::testing::Test {
public:
    void SetUp() override { doc.addObserver(&observer); }
    // The observer is taken off while both it and the document still exist.
    void TearDown() override {
        EXPECT_TRUE(observer.agrees());
        doc.removeObserver(&observer);
    }
    // A collection just opened: nothing to undo, not modified.
    void open(const std::string& bytes, unsigned at = 0) {
        std::istringstream in(bytes);
        doc.load(in);
        // Clears the mark whatever loading did to it, so that a mark seen later comes from the
        // change under test.
        host.setModified(false);
        doc.goTo(at);
    }
    // Queues the answer to the next dialog. The value returned by the dialog is the kind the
    // composition is to have, so returning prover() keeps the kind as it is.
    void editWith(std::function<void(Comp&)> change) {
        host.dialogs.push_back([change](Comp& comp) {
            change(comp);
            return comp.prover();
        });
    }
    // Delete while the list reports these positions selected.
    void deleteSelected(std::vector<unsigned> positions) {
        host.selected = std::move(positions);
        doc.onCommand(command::CompositionDelete);
        // The selection is dropped again so that later commands do not act on it.
        host.selected.clear();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The document needs the host, and the observer copies the document's list in its
    // constructor.
    testing_support::ScratchWorkingDirectory here;
    ScriptedHost host;
    CVelmoraDoc doc{host};
    MirroringObserver observer{doc};
};

// Every change: undo takes the collection back byte for byte and clears the modified
// mark; redo makes the same change again and marks it once more.
TEST_F(UndoHistoryTest, EveryChangeUndoesAndRedoes) {
    // One change, with the list and the position expected after it. In all the cases undoneAt
    // equals from: undo returns to the composition that was current when the change was made.
    struct Case {
        const char* name;
        unsigned from;
        std::function<void(UndoHistoryTest&)> change;
        const char* order;  // after the change
        unsigned position;  // after the change
        unsigned undoneAt;  // the position after Undo
    };
    const Case cases[] = {
        {"Edit", 1,
         [](UndoHistoryTest& t) {
             t.editWith([](Comp& comp) { comp.surname = "edited"; });
             t.doc.onCommand(command::CompositionEdit);
         },
         "c0 edited c2 c3 c4", 1, 1},
        {"Insert", 1,
         [](UndoHistoryTest& t) {
             t.editWith([](Comp& comp) { comp.surname = "new"; });
             t.doc.onCommand(command::CompositionNew);
         },
         "c0 c1 c2 c3 c4 new", 5, 1},
        {"Delete", 1, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionDelete); },
         "c0 c2 c3 c4", 1, 1},
        {"Delete", 4, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionDelete); },
         "c0 c1 c2 c3", 3, 4},
        // With several selected, Delete takes them all, as one step.
        {"Delete", 3,
         [](UndoHistoryTest& t) {
             // After a multiple delete the position is the lowest one removed, here 1, whichever
             // composition was current before.
             t.deleteSelected({1, 3});
         },
         "c0 c2 c4", 1, 3},
        {"Delete", 0,
         [](UndoHistoryTest& t) {
             // Positions may come unsorted and repeated: 4 is listed twice but takes away one
             // composition, leaving three.
             t.deleteSelected({4, 0, 4});
         },
         "c1 c2 c3", 0, 0},
        {"Delete", 2,
         [](UndoHistoryTest& t) {
             // The lowest removed position, 2, no longer exists among the two that are left, so
             // the position falls back to the last, 1.
             t.deleteSelected({2, 3, 4});
         },
         "c0 c1", 1, 2},
        // One selected is the current composition's business.
        {"Delete", 2, [](UndoHistoryTest& t) { t.deleteSelected({4}); }, "c0 c1 c3 c4", 2, 2},
        {"Move Up", 2, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionUp); },
         "c0 c2 c1 c3 c4", 1, 2},
        {"Move Down", 2, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionDown); },
         "c0 c1 c3 c2 c4", 3, 2},
        {"Move Page Up", 3, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionPageUp); },
         "c3 c0 c1 c2 c4", 0, 3},
        {"Move Page Down", 1,
         [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionPageDown); },
         "c0 c2 c3 c4 c1", 4, 1},
        {"Move to Top", 2, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionToTop); },
         "c2 c0 c1 c3 c4", 0, 2},
        {"Move to End", 2, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionToEnd); },
         "c0 c1 c3 c4 c2", 4, 2},
        {"Sort", 1, [](UndoHistoryTest& t) { t.doc.onCommand(command::CompositionSort); },
         "c4 c3 c2 c1 c0", 1, 1},
        {"Import", 1,
         [](UndoHistoryTest& t) {
             // The first file holds two records and the second becomes a composition without a
             // surname. That makes eight in all, and the position moves to the last, 7. Both files
             // together are one step to undo.
             testing_support::writeFile("more.cmp", "p0|a9|cm1||p1|a10|cm2||");
             testing_support::writeFile("figures.g07", "#7 -5 (5)");
             importFiles(t.doc, {"more.cmp", "figures.g07"});
         },
         "c0 c1 c2 c3 c4 m1 m2 ", 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(collectionOf(5), c.from);
        const std::string before = saved(doc);
        // Kept to compare addresses after the undo. One case deletes this very composition, so the
        // history has to keep the removed object alive.
        const Comp* firstBefore = doc.compositions().front().get();

        c.change(*this);
        const std::string after = saved(doc);
        EXPECT_EQ(surnames(doc), c.order);
        EXPECT_EQ(doc.currentPosition(), c.position);
        EXPECT_TRUE(host.isModified());
        EXPECT_EQ(doc.undoName(), c.name);
        EXPECT_FALSE(doc.canRedo());

        // Takes any pending request left by the change itself, so that the one found after the
        // undo must come from the undo.
        doc.takeReprovePending();
        doc.onCommand(command::EditUndo);
        EXPECT_EQ(saved(doc), before);
        EXPECT_EQ(doc.currentPosition(), c.undoneAt);
        EXPECT_TRUE(doc.takeReprovePending());
        EXPECT_FALSE(host.isModified());
        // The collection was freshly opened, so an empty history here proves that the change made
        // exactly one step.
        EXPECT_FALSE(doc.canUndo());
        EXPECT_EQ(doc.redoName(), c.name);
        // The very objects come back, so the history before them still fits.
        EXPECT_EQ(doc.compositions().front().get(), firstBefore);

        doc.onCommand(command::EditRedo);
        EXPECT_EQ(saved(doc), after);
        EXPECT_EQ(doc.currentPosition(), c.position);
        EXPECT_TRUE(host.isModified());
        EXPECT_EQ(doc.undoName(), c.name);
        EXPECT_TRUE(observer.agrees());
    }
}

TEST_F(UndoHistoryTest, TheModifiedMarkFollowsTheHistoryToTheSavedState) {
    open(collectionOf(4), 0);
    doc.onCommand(command::CompositionDown);  // c1 c0 c2 c3
    doc.onCommand(command::CompositionDown);  // c1 c2 c0 c3
    // The saved state now lies two steps into the history.
    doc.markSaved();
    EXPECT_FALSE(host.isModified());

    doc.undo();
    EXPECT_TRUE(host.isModified());
    doc.undo();
    EXPECT_TRUE(host.isModified());
    EXPECT_FALSE(doc.canUndo());
    doc.redo();
    doc.redo();
    EXPECT_FALSE(host.isModified());  // back at what was saved
    EXPECT_EQ(surnames(doc), "c1 c2 c0 c3");

    // A change after undoing past the saved state leaves that state out of reach.
    doc.undo();
    doc.onCommand(command::CompositionDelete);
    EXPECT_FALSE(doc.canRedo());
    // The history is again two steps deep, as it was when saved, but the second step is now the
    // Delete. Comparing depth alone would wrongly clear the mark.
    EXPECT_TRUE(host.isModified());
    doc.undo();
    EXPECT_TRUE(host.isModified());
    doc.undo();
    EXPECT_TRUE(host.isModified());
    EXPECT_FALSE(doc.canUndo());

    // Undo and redo with nothing to take back only redraw.
    const int updates = host.viewUpdates;
    doc.undo();
    EXPECT_EQ(host.viewUpdates, updates + 1);
    EXPECT_EQ(surnames(doc), "c0 c1 c2 c3");
}

TEST_F(UndoHistoryTest, OpenAndNewForgetTheHistory) {
    open(collectionOf(3), 1);
    doc.onCommand(command::CompositionDelete);
    ASSERT_TRUE(doc.canUndo());
    open(collectionOf(2));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    // A move and its undo leave a step to redo, so that clear() has something to forget.
    doc.onCommand(command::CompositionDown);
    doc.undo();
    ASSERT_TRUE(doc.canRedo());
    doc.clear();
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(doc.undoName(), "");
}

// Undo of an edit brings back the composition object as it was, with its kind: the edit
// changed the kind from Korvit to SIRIL.
TEST_F(UndoHistoryTest, UndoOfAnEditBringsBackTheKindAndTheFields) {
    open(collectionOf(2), 1);
    // The object is still read after the edit has replaced it. That works because the history
    // holds on to it for the undo.
    const Comp* original = doc.currentComp();
    host.dialogs.push_back([](Comp& comp) {
        comp.figures = "6 bells\nprove +x\n";
        // The dialog closes with kind 2, SIRIL, while the composition was opened as kind 0.
        return 2;
    });
    doc.editCurrent();
    EXPECT_EQ(doc.currentComp()->prover(), 2);
    EXPECT_EQ(doc.currentComp()->serial, original->serial);
    doc.undo();
    EXPECT_EQ(doc.currentComp(), original);
    EXPECT_EQ(doc.currentComp()->prover(), 0);
    EXPECT_EQ(doc.currentComp()->figures, "");
    doc.redo();
    EXPECT_EQ(doc.currentComp()->prover(), 2);
    EXPECT_EQ(doc.currentComp()->figures, "6 bells\nprove +x\n");
}

// Many random changes, undone all the way and redone all the way: each end is the state
// it was, and the mirrored view keeps in step throughout.
TEST_F(UndoHistoryTest, RandomChangesUndoAndRedoToTheSameBytes) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(20260114);
    std::string bytes;
    const char principles[] = "SEGO";
    // Surnames come from nine values for sixty compositions, so many records share one and Sort
    // has to deal with ties.
    for (int i = 0; i < 60; ++i)
        bytes += "p" + std::to_string(random() % 2) + "|a" + std::to_string(i + 1) + "|t" +
                 std::to_string(random() % 3) + principles[random() % 4] +
                 std::to_string(5 + random() % 4) + "|cc" + std::to_string(random() % 9) + "||";
    open(bytes, 30);
    std::vector<std::string> states{saved(doc)};
    const int commands[] = {
        command::CompositionUp,       command::CompositionDown,  command::CompositionPageUp,
        command::CompositionPageDown, command::CompositionToTop, command::CompositionToEnd,
        command::CompositionDelete,   command::CompositionSort,  command::CompositionEdit,
        command::CompositionNew,      command::MoveDown,         command::MovePageUp};
    for (int step = 0; step < 200; ++step) {
        const int id = commands[random() % std::size(commands)];
        const unsigned stamp = random();
        // The random stamp makes an edited or new composition differ from what was there, so that
        // the step shows in the saved bytes.
        editWith([stamp](Comp& comp) { comp.identifier = std::to_string(stamp); });
        doc.onCommand(id);
        // Commands that open no dialog leave the queued answer unused; without this a later step
        // would take an old one.
        host.dialogs.clear();
        // Some steps change nothing, such as moving up from the top. They add no state here and
        // must add no history step either, or the undo loop below would fall out of line with the
        // states.
        if (saved(doc) != states.back()) states.push_back(saved(doc));
        ASSERT_TRUE(observer.agrees()) << step;
    }
    // Every step that changed the collection is one step back.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.canUndo());
        doc.undo();
        ASSERT_EQ(saved(doc), states[i - 1]) << i;
    }
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(host.isModified());
    for (std::size_t i = 1; i < states.size(); ++i) {
        doc.redo();
        ASSERT_EQ(saved(doc), states[i]) << i;
    }
    EXPECT_FALSE(doc.canRedo());
    // With S states there are S - 1 changes, as many undos and as many redos. One notification for
    // each makes 3(S - 1), which is more than 2S once S is above 3.
    EXPECT_GT(observer.historySteps, 2 * static_cast<int>(states.size()));
}

}  // namespace
