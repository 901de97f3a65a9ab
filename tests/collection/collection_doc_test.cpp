/*
 * Drives a collection document through its commands and checks the order, the current position,
 * the saved bytes and what the host was told. Compositions are loaded from short record strings,
 * and a scripted host plays the dialogs, the clipboard and the views. Commands act on the current
 * composition, and many leave two pending flags, one for scrolling and one for proving again,
 * which are cleared by being read. The modified mark is kept by the host, so a test must reset it
 * and the flags before it can see what a single command did.
 */
#include "collection/collection_doc.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "collection/command_ids.h"
#include "collection/comp_factory.h"
#include "output/stream.h"
#include "support/scripted_host.h"

namespace {

using testing_support::ScriptedHost;

// A collection of n compositions whose surnames name their original places: "c0" ...
std::string collectionOf(int n) {
    // Record i gets id i + 1 and the surname "c" and i. In "cc0" the first c is the field's tag
    // and the rest is the surname.
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += "p0|a" + std::to_string(i + 1) + "|t0S11|cc" + std::to_string(i) + "||";
    return bytes;
}

// The bytes the document would write, used by the tests as a full picture of its contents.
std::string saved(const CVelmoraDoc& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

void load(CVelmoraDoc& doc, const std::string& bytes) {
    std::istringstream in(bytes);
    doc.load(in);
}

// The surnames in collection order, each followed by a blank, so that an expected order can be
// written as one string.
std::string surnames(const CVelmoraDoc& doc) {
    std::string names;
    for (const auto& comp : doc.compositions()) names += comp->surname + ' ';
    return names;
}

class Collection : public ::testing::Test {
protected:
    // Loads n compositions, goes to the given one and then clears the modified mark and both
    // pending flags. The clearing must come last, because loading and moving set the flags
    // themselves.
    void withCompositions(int n, unsigned at = 0) {
        load(doc, collectionOf(n));
        doc.goTo(at);
        host.setModified(false);
        doc.takeScrollPending();
        doc.takeReprovePending();
    }
    // Declared before the document, which is built with a reference to it; members are built in
    // this order and destroyed in reverse.
    ScriptedHost host;
    CVelmoraDoc doc{host};
};

TEST_F(Collection, MovementClampsAndSetsBothFlags) {
    struct Case {
        const char* name;
        int count;
        unsigned from;
        int command;
        unsigned to;
    };
    // A page is ten compositions, cut off at the ends: from 25 Page Up gives 15, while from 5 of 8
    // Page Down would give 15 and stops at 7.
    const Case cases[] = {
        {"Up at the first stays", 3, 0, command::MoveUp, 0},
        {"Down", 3, 0, command::MoveDown, 1},
        {"Down at the last stays", 3, 2, command::MoveDown, 2},
        {"Page Up from 4 goes to 0", 8, 4, command::MovePageUp, 0},
        {"Page Up by ten", 30, 25, command::MovePageUp, 15},
        {"Page Down by ten", 30, 3, command::MovePageDown, 13},
        {"Up", 3, 2, command::MoveUp, 1},
        {"Page Down from 5 of 8 goes to 7", 8, 5, command::MovePageDown, 7},
        {"Home", 8, 5, command::MoveHome, 0},
        {"End", 8, 2, command::MoveEnd, 7},
        {"End in a collection of one", 1, 0, command::MoveEnd, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withCompositions(c.count, c.from);
        const int updates = host.viewUpdates;
        EXPECT_TRUE(doc.onCommand(c.command));
        EXPECT_EQ(doc.currentPosition(), c.to);
        // The surname holds the original place, so this shows that position and composition still
        // agree.
        EXPECT_EQ(doc.currentComp()->surname, "c" + std::to_string(c.to));
        // Both flags are set even by a move that stays where it is, such as Up at the first.
        EXPECT_TRUE(doc.takeScrollPending());
        EXPECT_TRUE(doc.takeReprovePending());
        // Reading the flag the first time cleared it.
        EXPECT_FALSE(doc.takeScrollPending());
        EXPECT_GT(host.viewUpdates, updates);
        EXPECT_FALSE(host.isModified());
    }
}

TEST_F(Collection, MovingTheCurrentComposition) {
    struct Case {
        const char* name;
        int count;
        unsigned from;
        int command;
        unsigned to;
        const char* order;
    };
    // The composition is taken out and put in again at its new place, and those between close up.
    // From 1 of 13, Page Down lands at 11, so c2 to c11 each move up one and c12 stays last.
    const Case cases[] = {
        {"Up", 3, 1, command::CompositionUp, 0, "c1 c0 c2 "},
        {"Down", 3, 1, command::CompositionDown, 2, "c0 c2 c1 "},
        {"Down on the last stays last", 3, 2, command::CompositionDown, 2, "c0 c1 c2 "},
        {"Page Down from 1 of 5 goes to 4", 5, 1, command::CompositionPageDown, 4,
         "c0 c2 c3 c4 c1 "},
        {"Page Up", 5, 3, command::CompositionPageUp, 0, "c3 c0 c1 c2 c4 "},
        {"to top", 4, 2, command::CompositionToTop, 0, "c2 c0 c1 c3 "},
        {"to end", 4, 1, command::CompositionToEnd, 3, "c0 c2 c3 c1 "},
        {"to its own place", 4, 0, command::CompositionToTop, 0, "c0 c1 c2 c3 "},
        {"Page Down by ten", 13, 1, command::CompositionPageDown, 11,
         "c0 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11 c1 c12 "},
        {"Page Up by ten", 13, 12, command::CompositionPageUp, 2,
         "c0 c1 c12 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11 "},
        {"first to end", 4, 0, command::CompositionToEnd, 3, "c1 c2 c3 c0 "},
        {"last to top", 4, 3, command::CompositionToTop, 0, "c3 c0 c1 c2 "},
        {"Up on the first stays first", 3, 0, command::CompositionUp, 0, "c0 c1 c2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withCompositions(c.count, c.from);
        // Remembered as a pointer, because the move must carry the same object along rather than a
        // copy.
        Comp* moving = doc.currentComp();
        EXPECT_TRUE(doc.onCommand(c.command));
        EXPECT_EQ(surnames(doc), c.order);
        EXPECT_EQ(doc.currentPosition(), c.to);
        EXPECT_EQ(doc.currentComp(), moving);  // the same object, relinked
        // A move to where it stands changes nothing.
        EXPECT_EQ(host.isModified(), c.from != c.to);
        // Set even when the composition was already at its target place and the collection is
        // unmodified.
        EXPECT_TRUE(doc.takeReprovePending());
    }
}

TEST_F(Collection, DeletingKeepsAValidCurrentPosition) {
    withCompositions(3, 2);
    doc.onCommand(command::CompositionDelete);
    EXPECT_EQ(doc.count(), 2u);
    // With the last one deleted, position 2 no longer exists and the new last one becomes current.
    EXPECT_EQ(doc.currentPosition(), 1u);
    EXPECT_EQ(doc.currentComp()->surname, "c1");
    EXPECT_TRUE(host.isModified());

    withCompositions(3, 0);
    doc.deleteCurrent();
    // Elsewhere the position stays, and the composition that followed moves into it.
    EXPECT_EQ(doc.currentComp()->surname, "c1");
    EXPECT_EQ(doc.currentPosition(), 0u);

    withCompositions(1, 0);
    doc.deleteCurrent();
    EXPECT_EQ(doc.count(), 0u);
    // An empty collection has no current composition, so callers must allow for null.
    EXPECT_EQ(doc.currentComp(), nullptr);
}

TEST_F(Collection, EveryCommandIsSafeOnAnEmptyCollection) {
    for (int id :
         {command::MoveUp, command::MoveDown, command::MovePageUp, command::MovePageDown,
          command::MoveHome, command::MoveEnd, command::CompositionUp, command::CompositionDown,
          command::CompositionPageUp, command::CompositionPageDown, command::CompositionToTop,
          command::CompositionToEnd, command::CompositionDelete, command::CompositionEdit,
          command::CompositionSort, command::CompositionCopy}) {
        // True means that the command is known, not that it did something; an unknown number gives
        // false, as below.
        EXPECT_TRUE(doc.onCommand(id)) << id;
        EXPECT_EQ(doc.currentComp(), nullptr);
        EXPECT_EQ(doc.currentPosition(), 0u);
    }
    EXPECT_FALSE(host.isModified());
    // Edit must not open a dialog, and Copy must not try the clipboard, when there is no
    // composition to work on.
    EXPECT_EQ(host.dialogRuns, 0);
    EXPECT_TRUE(host.clipboardAttempts.empty());
    EXPECT_FALSE(doc.onCommand(12345));

    // The position is valid again once a composition is added.
    host.dialogs.push_back([](Comp& comp) { return comp.prover(); });
    doc.newComposition();
    EXPECT_EQ(doc.count(), 1u);
    EXPECT_EQ(doc.currentPosition(), 0u);
    ASSERT_NE(doc.currentComp(), nullptr);
    // In a collection of one, Down has nowhere to go.
    doc.onCommand(command::MoveDown);
    EXPECT_EQ(doc.currentPosition(), 0u);
}

TEST_F(Collection, NewCompositionIsEditedAndAppendedOnlyWhenConfirmed) {
    withCompositions(2, 1);
    // Deliberately not the kind of the loaded compositions, which is 0, so the check below can
    // tell which of the two a new one starts from.
    currentProverKind = 1;
    doc.onCommand(command::CompositionNew);  // cancelled
    EXPECT_EQ(host.dialogRuns, 1);
    EXPECT_EQ(doc.count(), 2u);
    EXPECT_EQ(doc.currentPosition(), 1u);
    EXPECT_FALSE(host.isModified());
    EXPECT_FALSE(doc.canUndo());

    // Each entry answers one run of the dialog: it may change the composition it is given, and it
    // returns the chosen kind. With no entry waiting the dialog counts as cancelled, as it was
    // above.
    host.dialogs.push_back([](Comp& comp) {
        comp.surname = "New";
        return comp.prover();
    });
    doc.onCommand(command::CompositionNew);
    EXPECT_EQ(doc.count(), 3u);
    // The new composition goes to the end and becomes current.
    EXPECT_EQ(doc.currentPosition(), 2u);
    EXPECT_EQ(doc.currentComp()->prover(), 0);  // the kind of the composition it followed
    EXPECT_EQ(doc.currentComp()->surname, "New");
    EXPECT_TRUE(host.isModified());

    // Confirmed as another kind, it is made of that kind.
    host.dialogs.push_back([](Comp&) { return 2; });
    doc.onCommand(command::CompositionNew);
    EXPECT_EQ(doc.count(), 4u);
    EXPECT_EQ(doc.currentComp()->prover(), 2);
    // The confirmed kind is remembered as the one last used, which matters when the collection is
    // empty.
    EXPECT_EQ(currentProverKind, 2);
}

// Insert starts where the ringer is: with the prover and stage of the current composition
// (an Other one's program too); in an empty collection, with the kind last used.
TEST_F(Collection, NewCompositionStartsWithTheCurrentOnesProverAndStage) {
    struct Case {
        const char* record;
        int kind;
        int stage;
        const char* program;
    };
    // The q field of the third record holds the name of the outside program, which must be carried
    // over with the kind.
    const Case cases[] = {
        {"p1|a1|t0G9|f#9 (5)||", 1, 9, ""},
        {"p2|a1|t0S6|f6 bells||", 2, 6, ""},
        {"p3|a1|qmine|t0S8|fx||", 3, 8, "mine"},
        {"p4|a1|t0S12|fnotes||", 4, 12, ""},
    };
    // Confirms with the kind the dialog was offered, so the result shows what the document filled
    // in.
    const auto confirm = [](Comp& comp) { return comp.prover(); };
    for (const Case& c : cases) {
        load(doc, c.record);
        host.dialogs.push_back(confirm);
        doc.onCommand(command::CompositionNew);
        ASSERT_EQ(doc.count(), 2u) << c.record;
        const Comp& added = *doc.currentComp();
        EXPECT_EQ(added.prover(), c.kind) << c.record;
        EXPECT_EQ(added.stage, c.stage) << c.record;
        EXPECT_EQ(added.program, c.program) << c.record;
        // Only the settings carry over; the figures start empty.
        EXPECT_TRUE(added.figures.empty()) << c.record;
    }
    doc.clear();
    currentProverKind = 2;
    host.dialogs.push_back(confirm);
    doc.onCommand(command::CompositionNew);
    ASSERT_EQ(doc.count(), 1u);
    EXPECT_EQ(doc.currentComp()->prover(), 2);
    // With no composition to copy from, the stage is the default 11, the same that a record
    // without a t field gets on loading.
    EXPECT_EQ(doc.currentComp()->stage, 11);
}

TEST_F(Collection, EditingReplacesTheObjectWhenTheKindChanges) {
    withCompositions(2, 1);
    Comp* before = doc.currentComp();
    // Read before the edit, because a change of kind replaces the object and the old pointer must
    // not be used after that.
    const int serial = before->serial;
    host.dialogs.push_back([](Comp& comp) {
        comp.surname = "Edited";
        return 2;  // Siril chosen
    });
    doc.onCommand(command::CompositionEdit);
    EXPECT_EQ(currentProverKind, 2);
    EXPECT_EQ(doc.currentComp()->prover(), 2);
    EXPECT_EQ(doc.currentComp()->surname, "Edited");
    // The replacement takes over the serial, so the composition keeps its identity although the
    // object is new.
    EXPECT_EQ(doc.currentComp()->serial, serial);
    EXPECT_EQ(doc.currentPosition(), 1u);
    EXPECT_EQ(surnames(doc), "c0 Edited ");
    EXPECT_TRUE(host.isModified());

    // Text comes back from the dialog as 3 while a composition without a program reports
    // 4: it becomes a Text composition, and confirmed so again it changes nothing.
    host.dialogs.push_back([](Comp&) { return 3; });
    doc.editCurrent();
    Comp* text = doc.currentComp();
    EXPECT_EQ(text->prover(), 4);
    // Clears the modified mark, so the check below sees only what the second confirmation does.
    doc.markSaved();
    host.dialogs.push_back([](Comp&) { return 3; });
    doc.editCurrent();
    // The dialog's 3 must be matched with the stored 4 before the kinds are compared; otherwise
    // every confirmation would replace the object and count as a change.
    EXPECT_EQ(doc.currentComp(), text);
    EXPECT_EQ(doc.currentComp()->prover(), 4);
    EXPECT_FALSE(host.isModified());

    // The same kind keeps the kind and the serial.
    host.dialogs.push_back([](Comp& comp) {
        comp.identifier = "B";
        return comp.prover();
    });
    doc.editCurrent();
    EXPECT_EQ(doc.currentComp()->prover(), 4);
    EXPECT_EQ(doc.currentComp()->identifier, "B");
    EXPECT_EQ(doc.currentComp()->serial, serial);
}

// Cancel leaves the composition, the collection and the modified mark as they were, and
// so does OK with nothing changed.
TEST_F(Collection, EditCancelledOrUnchangedChangesNothing) {
    withCompositions(3, 1);
    const std::string before = saved(doc);
    Comp* comp = doc.currentComp();
    // Changes the composition it is handed and then cancels, so this fails if the typed surname
    // reaches the collection.
    host.dialogs.push_back([](Comp& edited) -> std::optional<int> {
        edited.surname = "Typed, then cancelled";
        return std::nullopt;
    });
    doc.editCurrent();
    host.dialogs.push_back([](Comp& edited) { return edited.prover(); });
    doc.editCurrent();
    EXPECT_EQ(host.dialogRuns, 2);
    EXPECT_EQ(saved(doc), before);
    // The object must not have been replaced by an equal one either.
    EXPECT_EQ(doc.currentComp(), comp);
    EXPECT_FALSE(host.isModified());
    EXPECT_FALSE(doc.canUndo());
    // Nothing changed, so there is nothing to prove again.
    EXPECT_FALSE(doc.takeReprovePending());
}

TEST_F(Collection, SortIsStableKeepsTheIndexAndMarksTheChange) {
    // Erin and Grandsire compositions compare equal; the sort must still be safe and stable.
    load(doc,
         "p0|a1|t1G7|cg7||p0|a2|t1E5|ce5||p0|a3|t1S9|cs9||p0|a4|n2|t1G5|cn2||p0|a5|t1S5|cs5||"
         "p0|a6|t1G5|cg5||");
    // Position 3 holds n2, which the sort moves to the front, so keeping the index and keeping the
    // composition would give different results.
    doc.goTo(3);
    host.setModified(false);
    doc.onCommand(command::CompositionSort);
    // The numbered one first, then Stedman by stage; the other three have no single
    // correct order among themselves (g5 before g7, but e5 ties with both).
    EXPECT_EQ(surnames(doc).substr(0, 9), "n2 s5 s9 ");
    const std::string rest = surnames(doc).substr(9);
    EXPECT_LT(rest.find("g5"), rest.find("g7"));
    EXPECT_EQ(doc.currentPosition(), 3u);
    // The current composition is now the first of the remaining three, since the sort keeps the
    // index and not the composition.
    EXPECT_EQ(doc.currentComp()->surname + ' ', rest.substr(0, 3));
    EXPECT_TRUE(host.isModified());

    // Sorted already, it changes nothing.
    const std::string once = saved(doc);
    doc.markSaved();
    doc.sort();
    EXPECT_EQ(saved(doc), once);
    EXPECT_FALSE(host.isModified());
    EXPECT_EQ(doc.undoName(), "Sort");  // the first sort only
}

// Compositions that tie with several others which do not tie among themselves give no consistent
// order, and a standard library sort may misbehave on such a comparison. A large mixed collection
// gives that a chance to show.
TEST_F(Collection, SortOfAMixedRandomCollectionIsSafe) {
    std::mt19937 random(7);
    std::string bytes;
    const char principles[] = "SEGCTO";
    for (int i = 0; i < 500; ++i) {
        // Each field takes only a few values, such as lengths 0 to 2 and stages 5 to 8, so that
        // ties are common.
        bytes += "p0|a" + std::to_string(i + 1) + "|t" + std::to_string(random() % 3) +
                 principles[random() % 6] + std::to_string(5 + random() % 4) + "|";
        // About half get an n field, so numbered and unnumbered compositions are mixed.
        if (random() % 2) bytes += "n" + std::to_string(random() % 3) + "|";
        bytes += "cc" + std::to_string(random() % 5) + "||";
    }
    load(doc, bytes);
    doc.sort();
    // None may be lost or doubled on the way.
    EXPECT_EQ(doc.count(), 500u);
}

TEST_F(Collection, LoadSaveIsByteExact) {
    const std::string bytes = "p1|a3|t0S11|cSmith||p0|a4|t0S11||";
    load(doc, bytes);
    ASSERT_EQ(doc.count(), 2u);
    auto it = doc.compositions().begin();
    EXPECT_EQ((*it)->prover(), 1);
    EXPECT_EQ((*it)->surname, "Smith");
    // The kind comes from the p prefix of each record, so neighbours may differ.
    EXPECT_EQ((*++it)->prover(), 0);
    // The second record has no composer, and saving must not add an empty field for it.
    EXPECT_EQ(saved(doc), bytes);
    EXPECT_EQ(doc.currentPosition(), 0u);
    // Loading makes the first composition current and leaves both flags set.
    EXPECT_EQ(doc.currentComp(), doc.compositions().front().get());
    EXPECT_TRUE(doc.takeScrollPending());
    EXPECT_TRUE(doc.takeReprovePending());
}

TEST_F(Collection, LoadingFraming) {
    struct Case {
        const char* name;
        std::string bytes;
        int kindBefore;
        std::string saved;
    };
    // The @ in an expected result marks an id that the test cannot know beforehand. The text with
    // NULs is given its length, because a plain literal would end at the first one.
    const Case cases[] = {
        {"no kind prefix takes the current kind", "cSmith||", 2, "p2|a@|t0S11|cSmith||"},
        {"an incomplete last record is kept as far as it reads", "p1|a3|t0S11||p0|a4|t0S11|", 0,
         "p1|a3|t0S11||p0|a4|t0S11||"},
        {"blanks after the last record are no record", "p1|a3|t0S11||\r\n", 0, "p1|a3|t0S11||"},
        {"NUL reads as a bar", std::string("p1\0a3|t0S11\0cSmith\0\0", 21), 0,
         "p1|a3|t0S11|cSmith||"},
        {"a record without prefix takes the kind before it", "p1|a3||a4||", 0,
         "p1|a3|t0S11||p1|a4|t0S11||"},
        {"a blank before p is no prefix", "p2|a3|| p0|a4||", 0, "p2|a3|t0S11||p2|a4|t0S11||"},
        {"empty file", "", 0, ""},
        {"unknown tags are dropped", "p0|a5|zjunk|t84S7||", 0, "p0|a5|t84S7||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, since a first record without a prefix takes this kind and an earlier
        // case may have left another one.
        currentProverKind = c.kindBefore;
        load(doc, c.bytes);
        std::string expected = c.saved;
        // Records without an id take their serial: only known once loaded.
        if (auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, std::to_string(doc.compositions().front()->id));
        // The saved form is the normal one: a missing t field becomes t0S11, each record gets its
        // prefix and its closing bars, and unknown tags are gone.
        EXPECT_EQ(saved(doc), expected);
    }
}

TEST_F(Collection, AnyBytesLoadWithoutHarm) {
    std::mt19937 random(12345);
    // Bars, NUL, tag letters and digits, so that much of the input gets past the framing into the
    // fields. The length 31 keeps the NUL inside the string.
    const std::string alphabet = std::string("|\0pacdfgimnqstxz0123456789-+. \n", 31) + "SEGe";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int size = static_cast<int>(random() % 200);
        for (int i = 0; i < size; ++i)
            bytes += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
        load(doc, bytes);
        // The first save may differ from the random bytes, as it is already in normal form; only
        // from here on must the text stay the same.
        const std::string once = saved(doc);
        // Whatever was read, saving and loading again gives back the same collection.
        load(doc, once);
        // A collection saves as nothing exactly when it holds nothing.
        EXPECT_EQ(doc.count() == 0, once.empty());
        EXPECT_EQ(saved(doc), once);
        // Also loads the input cut off at every 17th byte. Nothing is compared here; loading only
        // has to get through.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 17) load(doc, bytes.substr(0, cut));
    }
}

TEST_F(Collection, CopyPutsTheTextFormOnTheClipboardWithItsMessages) {
    // A Text composition's output is its figures as they stand, line break included, so the
    // expected clipboard needs no proof.
    load(doc, "p4|a1|t0S11|ffigures\nline||");
    doc.onCommand(command::CompositionCopy);
    EXPECT_EQ(host.clipboard, "figures\nline");
    EXPECT_TRUE(host.messages.empty());

    const std::pair<DocumentHost::ClipboardResult, const char*> failures[] = {
        {DocumentHost::ClipboardResult::CannotOpen, "Cannot open the Clipboard"},
        {DocumentHost::ClipboardResult::CannotEmpty, "Cannot empty the Clipboard"}};
    for (const auto& [result, message] : failures) {
        // Cleared on each round, so the count below is for this failure alone.
        host.messages.clear();
        host.clipboardResult = result;
        doc.onCommand(command::CompositionCopy);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages.front(), message);
    }
    host.messages.clear();
    host.clipboardResult = DocumentHost::ClipboardResult::NoMemory;
    doc.onCommand(command::CompositionCopy);
    // Lack of memory is the one failure that is passed over without a message.
    EXPECT_TRUE(host.messages.empty());
}

// With several selected, Copy takes their text forms in collection order, as the Text
// export writes them; one selected is the current composition's business.
TEST_F(Collection, CopyOfSeveralSelectedTakesTheirTextFormsInOrder) {
    load(doc, "p4|a1|ffirst\n||p4|a2|fsecond\n||p4|a3|fthird\n||");
    doc.goTo(1);
    // Given out of order and without the current composition, to show that the result follows the
    // collection and leaves the current one out.
    host.selected = {2, 0};
    doc.onCommand(command::CompositionCopy);
    EXPECT_EQ(host.clipboard, "first\nthird\n");
    host.selected = {2};
    doc.onCommand(command::CompositionCopy);
    // The single selected one is the third, yet the current one, the second, is copied.
    EXPECT_EQ(host.clipboard, "second\n");
}

// What each command does to the two pending flags, the modified flag and the views,
// from a set and from a cleared modified flag: a command that leaves the modified flag
// must not clear it either.
TEST_F(Collection, EachCommandSetsExactlyItsFlags) {
    struct Case {
        const char* name;
        int command;
        bool pending;       // sets both the scroll and the re-prove flag
        bool setsModified;  // otherwise leaves it as it was
        bool notifies;
    };
    // The dialogs have no answers waiting, so they count as cancelled. New, Edit and Import then
    // still notify the views, while the exports do not.
    const Case cases[] = {
        {"Up", command::MoveUp, true, false, true},
        {"Down", command::MoveDown, true, false, true},
        {"Page Up", command::MovePageUp, true, false, true},
        {"Page Down", command::MovePageDown, true, false, true},
        {"Home", command::MoveHome, true, false, true},
        {"End", command::MoveEnd, true, false, true},
        {"Composition Up", command::CompositionUp, true, true, true},
        {"Composition Down", command::CompositionDown, true, true, true},
        {"Composition Page Up", command::CompositionPageUp, true, true, true},
        {"Composition Page Down", command::CompositionPageDown, true, true, true},
        {"Composition to top", command::CompositionToTop, true, true, true},
        {"Composition to end", command::CompositionToEnd, true, true, true},
        {"New, dialog cancelled", command::CompositionNew, false, false, true},
        {"Edit, dialog cancelled", command::CompositionEdit, false, false, true},
        {"Delete", command::CompositionDelete, true, true, true},
        {"Sort, already in order", command::CompositionSort, true, false, true},
        {"Copy", command::CompositionCopy, false, false, false},
        {"Import, dialog cancelled", command::Import, false, false, true},
        {"Export Text, dialog cancelled", command::ExportText, false, false, false},
        {"Export PDF, dialog cancelled", command::ExportPdf, false, false, false},
        {"Command Summary", command::CommandSummary, false, false, false},
    };
    for (const Case& c : cases) {
        for (const bool modifiedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (modifiedBefore ? ", modified" : ""));
            // Position 2 of 5 leaves room on both sides, so each command that moves the
            // composition really moves it and has a change to mark.
            withCompositions(5, 2);
            // After the set-up, which clears the mark.
            host.setModified(modifiedBefore);
            const int updates = host.viewUpdates;
            EXPECT_TRUE(doc.onCommand(c.command));
            EXPECT_EQ(doc.takeScrollPending(), c.pending);
            EXPECT_EQ(doc.takeReprovePending(), c.pending);
            // The mark may be added but not taken away, so it is expected if the command sets it
            // or it was set before.
            EXPECT_EQ(host.isModified(), c.setsModified || modifiedBefore);
            EXPECT_EQ(host.viewUpdates > updates, c.notifies);
        }
    }
}

TEST_F(Collection, BothFlagsStartSetAndClearSetsThemAgain) {
    // Set from the start, so the first view to ask will scroll and prove without any command
    // having run.
    EXPECT_TRUE(doc.takeScrollPending());
    EXPECT_TRUE(doc.takeReprovePending());

    withCompositions(3, 2);
    // Set by hand, to show that neither clearing nor loading resets it.
    host.setModified(true);
    doc.clear();
    EXPECT_EQ(doc.count(), 0u);
    EXPECT_EQ(doc.currentComp(), nullptr);
    EXPECT_EQ(doc.currentPosition(), 0u);
    EXPECT_TRUE(doc.takeScrollPending());
    EXPECT_TRUE(doc.takeReprovePending());
    // The host clears the modified flag after New and Open, not the document.
    EXPECT_TRUE(host.isModified());
    load(doc, collectionOf(2));
    EXPECT_TRUE(host.isModified());
}

// Moves have nothing to move in an empty collection: they only redraw, and the position
// is still valid once compositions arrive.
TEST_F(Collection, MovesInAnEmptyCollectionOnlyRedraw) {
    for (int id :
         {command::MoveUp, command::MoveDown, command::MovePageUp, command::MovePageDown,
          command::MoveHome, command::MoveEnd, command::CompositionUp, command::CompositionDown,
          command::CompositionPageUp, command::CompositionPageDown, command::CompositionToTop,
          command::CompositionToEnd}) {
        SCOPED_TRACE(id);
        const int updates = host.viewUpdates;
        doc.onCommand(id);
        // Exactly one update each: the views are redrawn, but nothing else happens.
        EXPECT_EQ(host.viewUpdates, updates + 1);
        EXPECT_EQ(doc.count(), 0u);
        EXPECT_EQ(doc.currentPosition(), 0u);
        EXPECT_FALSE(host.isModified());
    }
    load(doc, collectionOf(3));
    // Loading puts the position at 0, so this moves c0 to place 1; the moves in the empty
    // collection have left nothing behind.
    doc.onCommand(command::CompositionDown);
    EXPECT_EQ(surnames(doc), "c1 c0 c2 ");
    EXPECT_EQ(doc.currentPosition(), 1u);
}

TEST_F(Collection, SortKeepsTheCollectionOrderOfEqualCompositions) {
    // Equal in every key the order looks at; the kind and the id are no keys.
    load(doc, "p0|a1|t0S11|cB||p4|a2|t0S11|cA||p1|a3|t0S11|cB||p0|a4|t0S11|cA||p4|a5|t0S11|cB||");
    doc.goTo(4);
    doc.takeScrollPending();
    doc.takeReprovePending();
    doc.sort();
    std::string ids;
    for (const auto& comp : doc.compositions()) ids += std::to_string(comp->id) + ' ';
    // The two with surname A come first as 2 and 4, then the three with B as 1, 3 and 5, each
    // group in its old order.
    EXPECT_EQ(ids, "2 4 1 3 5 ");
    EXPECT_EQ(doc.currentPosition(), 4u);
    // Position 4 held id 5 before the sort and still does, since id 5 is the last of its group.
    EXPECT_EQ(doc.currentComp()->id, 5);
    EXPECT_TRUE(doc.takeScrollPending());
    EXPECT_TRUE(doc.takeReprovePending());

    // Sorted already: nothing moves and the index holds the same composition.
    doc.goTo(1);
    const Comp* before = doc.currentComp();
    doc.sort();
    EXPECT_EQ(doc.currentPosition(), 1u);
    // The same object, so sorting a sorted collection replaces nothing.
    EXPECT_EQ(doc.currentComp(), before);
}

// A composition that counts its proofs.
class CountingComp : public Comp {
public:
    int prover() const override { return static_cast<int>(ProverKind::Text); }
    // Writes its own count, so the text of each proof differs and an old one used again would be
    // noticed.
    ProofOutcome output(Stream& out, int) override {
        ++proofs;
        out << "proof " << proofs;
        return {};
    }
    std::unique_ptr<Comp> clone() const override { return std::make_unique<CountingComp>(*this); }
    int proofs = 0;
};

TEST_F(Collection, CopyProvesAgainWhateverTheClipboardAnswers) {
    auto owned = std::make_unique<CountingComp>();
    // Taken before the ownership is handed to the document; the object itself stays where it is,
    // so its count can still be read.
    CountingComp& comp = *owned;
    doc.append(std::move(owned));
    const DocumentHost::ClipboardResult results[] = {
        DocumentHost::ClipboardResult::Done, DocumentHost::ClipboardResult::CannotOpen,
        DocumentHost::ClipboardResult::CannotEmpty, DocumentHost::ClipboardResult::NoMemory};
    int proofs = 0;
    for (const auto result : results) {
        host.clipboardResult = result;
        doc.onCommand(command::CompositionCopy);
        // Exactly one proof for each Copy, made on the stored composition itself, as a proof on a
        // clone would not raise this count.
        EXPECT_EQ(comp.proofs, ++proofs);
        // The attempts record what was offered, including what the clipboard refused.
        EXPECT_EQ(host.clipboardAttempts.back(), "proof " + std::to_string(proofs));
    }
    // Only the first attempt succeeded, and the failures after it leave its text in place.
    EXPECT_EQ(host.clipboard, "proof 1");
    // Two messages for three failures, as the lack of memory gives none.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Cannot open the Clipboard",
                                                       "Cannot empty the Clipboard"}));
}

TEST_F(Collection, CommandSummaryIsShownByTheHost) {
    doc.onCommand(command::CommandSummary);
    EXPECT_EQ(host.summaryShown, 1);
}

}  // namespace
