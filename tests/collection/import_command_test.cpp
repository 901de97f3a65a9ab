/*
 * Exercises importFiles, and the Import command on top of it, with small files written to a
 * scratch folder. The end of a path decides how its bytes are read, the records are appended to
 * the document, the last composition becomes current, and unreadable files come back as a list of
 * failures. The global currentProverKind links one file to the next: older and figures files and
 * record prefixes set it, and a record without a prefix takes its value. Tests therefore set it
 * before importing where the outcome depends on it.
 */
#include "collection/import_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "collection/comp_factory.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::ScriptedHost;
using testing_support::TempDir;
using testing_support::withNuls;
using testing_support::writeFile;

// "kind:figures:surname" for each composition, one a line.
std::string summary(const CVelmoraDoc& doc) {
    std::string text;
    for (const auto& comp : doc.compositions())
        text += std::to_string(comp->prover()) + ':' + comp->figures + ':' + comp->surname + '\n';
    return text;
}

std::string saved(const CVelmoraDoc& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// Imports run in a scratch current folder: proving an Other composition uses its files.
class Import : public ::testing::Test {
protected:
    // currentProverKind outlives a test and imports change it, so a value left by one test would
    // otherwise reach the next.
    void SetUp() override { currentProverKind = 0; }

    // Writes the file and imports it alone into an empty collection.
    std::vector<ImportFailure> importOne(const std::string& name, const std::string& bytes) {
        writeFile(name, bytes);
        // Loading an empty stream drops what an earlier case imported, so the summary shows this
        // file alone. The prover kind is not reset here: callers that depend on it set it first.
        std::istringstream empty;
        doc.load(empty);
        return importFiles(doc, {name});
    }
    std::string path(const std::string& name) const { return here_.dir().file(name); }

    ScriptedHost host;
    CVelmoraDoc doc{host};

private:
    testing_support::ScratchWorkingDirectory here_;
};

TEST_F(Import, TheEndOfThePathDecidesWhatTheFileHolds) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        // Wherever the file should set the kind, this differs from kindAfter, so a kind left unset
        // would show.
        int kindBefore;
        const char* compositions;
        int kindAfter;
    };
    // The endings cmp, kvr and dmr select the collection formats. Otherwise the third character
    // from the end decides: g or G gives kind 1, another character kind 0. So touch.g10 is judged
    // by its g and gets 1, while z.g5 is judged by its dot and gets 0. x.CMP is not taken for a
    // collection, so its text becomes figures up to the first bar, p1.
    const Case cases[] = {
        {"collection records bring their kinds", "x.cmp", "p1|a5|t0S11||p0|a6|t0S11||", 2,
         "1::\n0::\n", 0},
        {"a collection record without a prefix", "x.cmp", "cSmith||", 2, "2::Smith\n", 2},
        {"older Korvit collection", "y.kvr", withNuls("cSmith\0fx\0\0"), 1, "0:x:Smith\n", 0},
        {"older Meldun collection", "y.dmr", withNuls("cSmith\0fx\0\0"), 0, "1:x:Smith\n", 1},
        {"Meldun figures", "touch.g10", "1 2 3", 0, "1:1 2 3:\n", 1},
        {"Meldun figures, capital", "touch.G12", "1 2 3", 0, "1:1 2 3:\n", 1},
        {"Korvit figures", "touch.s10", "1 2 3", 1, "0:1 2 3:\n", 0},
        {"Korvit figures, capital", "touch.S7", "1 2 3", 1, "0:1 2 3:\n", 0},
        {"the last three characters of z.g5 are .g5", "z.g5", "2 3", 1, "0:2 3:\n", 0},
        {"any other ending is Korvit figures", "touch.txt", "2 3", 1, "0:2 3:\n", 0},
        {"the comparison is case-sensitive", "x.CMP", "p1|a5||", 1, "0:p1:\n", 0},
        {"a path shorter than three characters", "g1", "4", 0, "1:4:\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentProverKind = c.kindBefore;
        EXPECT_TRUE(importOne(c.file, c.bytes).empty());
        EXPECT_EQ(summary(doc), c.compositions);
        EXPECT_EQ(currentProverKind, c.kindAfter);
        fs::remove(c.file);
    }
}

TEST_F(Import, OlderCollectionRecordsEndAtTwoNulBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* compositions;
    };
    // A NUL closes a field and a second one straight after it closes the record, so the first case
    // gives A alone and then B with figures x.
    const Case cases[] = {
        {"two records", withNuls("cA\0\0cB\0fx\0\0"), "0::A\n0:x:B\n"},
        {"a record the end cuts off is kept as far as it reads", withNuls("cA\0\0cB\0"),
         "0::A\n0::B\n"},
        {"a bar inside a record also ends a field", withNuls("cA|fx\0\0"), "0:x:A\n"},
        {"a prefix sets the kind of the records after it", withNuls("p2\0a1\0cA\0\0cB\0\0"),
         "2::A\n2::B\n"},
        {"a third NUL starts a record that ends at once", withNuls("cA\0\0\0cB\0\0"),
         "0::A\n0::\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The .kvr ending sets the kind to 0, so starting from 1 makes that change visible in
        // records without a prefix. In the p2 case the prefix replaces the 0 and holds for the
        // next record as well.
        currentProverKind = 1;
        importOne("old.kvr", c.bytes);
        EXPECT_EQ(summary(doc), c.compositions);
    }
}

TEST_F(Import, CollectionFilesAddWhatTheyHold) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* compositions;
    };
    // The records carry their own p prefixes, so the kind left by the case before cannot alter the
    // expected text. In the damaged cases tX, aX, t5 and t5S lack a number or a stage, yet the
    // other fields are still read and the next record begins where it should.
    const Case cases[] = {
        {"a line break after the last record adds nothing", "p0|a5|cA||\n", "0::A\n"},
        {"an empty file adds nothing", "", ""},
        {"a damaged number loses none of the other fields", "p0|a5|cA||p1|a6|tX|cB||p0|a7|cC||",
         "0::A\n1::B\n0::C\n"},
        {"a damaged id or stage too", "p1|aX|cA||p0|a2|t5||p4|a3|cB||p0|a4|t5S|cC||p1|a5|cD||",
         "1::A\n0::\n4::B\n0::C\n1::D\n"},
        {"a damaged last record", "p0|a5|cA||p1|a6|tX|cB", "0::A\n1::B\n"},
        {"NUL bytes read as bars", withNuls("p1\0a5\0cA\0\0p0\0a6\0\0"), "1::A\n0::\n"},
        {"a record without its end keeps its fields", "p0|a5|cA||p1|a6|cB", "0::A\n1::B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        importOne("in.cmp", c.bytes);
        EXPECT_EQ(summary(doc), c.compositions);
    }
}

TEST_F(Import, FiguresFilesAreOneRecordOfFigures) {
    // The contents are read as though a figures field had just begun: line breaks stay in the
    // figures, the first bar ends them, and what follows is read as further fields, here surname
    // Smith and identifier P1.
    importOne("touch.g10", "1 2 3\n4 5|cSmith|iP1|");
    ASSERT_EQ(doc.count(), 1u);
    const Comp& comp = *doc.currentComp();
    EXPECT_EQ(comp.figures, "1 2 3\n4 5");
    EXPECT_EQ(comp.surname, "Smith");
    EXPECT_EQ(comp.identifier, "P1");

    // A NUL would be kept in the figures, saved, and then split them when the collection
    // is opened again; it ends the figures like a bar.
    importOne("touch.s10", withNuls("1 2\0cJones"));
    EXPECT_EQ(summary(doc), "0:1 2:Jones\n");
}

TEST_F(Import, AppendsInOrderAndMakesTheLastCurrent) {
    std::istringstream existing("p0|a1|cFirst||p0|a2|cSecond||");
    doc.load(existing);
    doc.goTo(0);
    // load and goTo may have raised these flags; taking them, and resetting the modified mark,
    // means that a true value later comes from the import.
    doc.takeScrollPending();
    doc.takeReprovePending();
    host.setModified(false);
    writeFile("a.cmp", "p4|a10|cThird||");
    writeFile("b.g12", "figures");
    const int updatesBefore = host.viewUpdates;

    // The missing file stands before a good one to show that the import goes on, and path("") adds
    // the scratch folder itself as a second failure.
    const auto failures = importFiles(doc, {"a.cmp", "missing.s12", "b.g12", path("")});
    EXPECT_EQ(summary(doc), "0::First\n0::Second\n4::Third\n1:figures:\n");
    EXPECT_EQ(doc.currentPosition(), 3u);
    EXPECT_EQ(doc.currentComp(), doc.compositions().back().get());
    EXPECT_TRUE(doc.takeScrollPending());
    EXPECT_TRUE(doc.takeReprovePending());
    // Closing must ask before the imported compositions are lost.
    EXPECT_TRUE(host.isModified());
    // One busy pair and one view update cover the whole list of files, not one for each file.
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.viewUpdates, updatesBefore + 1);

    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, "missing.s12");
    EXPECT_EQ(failures[0].reason, "No such file or directory");
    EXPECT_EQ(failures[1].reason, "Is a directory");
}

// The kind that New uses afterwards is the one the last file read left: set by an older
// or figures file, or by the prefix of a collection record.
TEST_F(Import, SeveralFilesLeaveTheLastKindReadAndTheLastCompositionCurrent) {
    // By ending or prefix, a.s10 and d.cmp set kind 0, b.g12 and e.dmr set kind 1, and c.cmp sets
    // none.
    writeFile("a.s10", "1");
    writeFile("b.g12", "2");
    writeFile("c.cmp", "cC||");
    writeFile("d.cmp", "p0|a9|cD||");
    writeFile("e.dmr", withNuls("cE\0\0"));
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* added;
        int kindAfter;
    };
    const Case cases[] = {
        {"figures, then figures", {"a.s10", "b.g12"}, "0:1:\n1:2:\n", 1},
        {"a record without a prefix takes the kind before it",
         {"b.g12", "c.cmp"},
         "1:2:\n1::C\n",
         1},
        {"a record's prefix sets the kind", {"b.g12", "d.cmp"}, "1:2:\n0::D\n", 0},
        {"an older file sets its kind", {"d.cmp", "e.dmr"}, "0::D\n1::E\n", 1},
        {"a missing file sets nothing", {"a.s10", "missing.g12"}, "0:1:\n", 0},
        {"a collection file alone keeps the kind", {"c.cmp"}, "2::C\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream existing("p4|a1|cFirst||p4|a2|cSecond||");
        doc.load(existing);
        doc.goTo(0);
        // None of these files sets kind 2, so it survives only if nothing read sets a kind. It is
        // assigned after the load so that the p4 records there have no say in it.
        currentProverKind = 2;
        importFiles(doc, c.files);
        EXPECT_EQ(summary(doc), std::string("4::First\n4::Second\n") + c.added);
        EXPECT_EQ(currentProverKind, c.kindAfter);
        EXPECT_EQ(doc.currentPosition(), doc.count() - 1);
        EXPECT_EQ(doc.currentComp(), doc.compositions().back().get());

        host.dialogs.clear();  // New's dialog cancels
        doc.onCommand(command::CompositionNew);
        EXPECT_EQ(doc.currentComp()->prover(), c.kindAfter);
    }
}

TEST_F(Import, AnUnreadableFileChangesNothing) {
    std::istringstream existing("p0|a1|cFirst||p0|a2|cSecond||");
    doc.load(existing);
    doc.goTo(0);
    // The ending g12 would set kind 1 if the file were read, so a kind still at 2 shows that the
    // ending of an unreadable file has no effect.
    currentProverKind = 2;
    host.setModified(false);
    importFiles(doc, {"missing.g12"});
    EXPECT_EQ(doc.count(), 2u);
    EXPECT_EQ(currentProverKind, 2);
    EXPECT_FALSE(host.isModified());
    // The last composition becomes current even so.
    EXPECT_EQ(doc.currentPosition(), 1u);
}

TEST_F(Import, TheCommandSaysWhatItCouldNotImportWhole) {
    // The last record closes with one bar where two are needed, so it is cut short but still
    // counts as the second composition.
    writeFile("cut.cmp", "p0|a1|cFirst||p0|a2|cSecond|");
    host.filesToOpen = {"missing.g12", "cut.cmp"};
    doc.onCommand(command::Import);
    EXPECT_EQ(doc.count(), 2u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages.front(),
              "Cannot read \"missing.g12\": No such file or directory.\n"
              "\"cut.cmp\" is cut short: its last composition is kept as far as it could be read.");
}

TEST_F(Import, TheCommandAsksForFilesThroughTheHost) {
    writeFile("a.g12", "x");
    writeFile("b.s10", "y");
    host.filesToOpen = {"a.g12", "b.s10"};
    EXPECT_TRUE(doc.onCommand(command::Import));
    EXPECT_EQ(host.openTitles, (std::vector<std::string>{"Import"}));
    EXPECT_EQ(host.openFilters,
              (std::vector<std::string>{"Collections (*.cmp)|*.cmp|Older collections (*.dmr "
                                        "*.kvr)|*.dmr;*.kvr|Notation files (*)|*||"}));
    EXPECT_TRUE(host.lastOpenAllowedMultiple);
    EXPECT_EQ(summary(doc), "1:x:\n0:y:\n");
    EXPECT_EQ(doc.currentPosition(), 1u);
    EXPECT_TRUE(host.messages.empty());

    // Cancel: the views are told, nothing else happens.
    host.filesToOpen.clear();
    host.busyChanges.clear();
    host.setModified(false);
    const int updates = host.viewUpdates;
    doc.onCommand(command::Import);
    EXPECT_EQ(doc.count(), 2u);
    EXPECT_EQ(host.viewUpdates, updates + 1);
    EXPECT_TRUE(host.busyChanges.empty());
    EXPECT_FALSE(host.isModified());
}

TEST_F(Import, OlderAndFiguresFilesAreProvedOnceCollectionFilesNot) {
    // An Other composition's proof runs the script, which counts its runs.
#if defined(_WIN32)
    writeFile("vmprove.bat", "@echo run>> runs\r\n@echo proved> vmprove.out\r\n");
#else
    // The script adds a line to runs each time, so the number of lines is the number of proofs.
    // Both file names are relative and land in the scratch folder.
    writeFile("vmprove.sh", "echo run >> runs\necho proved > vmprove.out\n");
#endif
    // The p3 prefix overrides the kind 1 that the .dmr ending sets, which is what makes this an
    // Other composition.
    importOne("old.dmr", withNuls("p3\0a1\0qprove\0ffigures\0\0"));
    ASSERT_EQ(doc.count(), 1u);
    EXPECT_EQ(doc.currentComp()->prover(), 3);
    EXPECT_EQ(testing_support::readTextFile("runs"), "run\n");

    importOne("new.cmp", "p3|a2|qprove|ffigures||");
    ASSERT_EQ(doc.count(), 1u);
    EXPECT_EQ(testing_support::readTextFile("runs"), "run\n");
}

TEST_F(Import, DamagedFilesNeverCorruptTheCollection) {
    // A fixed seed with plain remainders gives the same sequence on each run, since the output of
    // mt19937 is laid down by the C++ standard.
    std::mt19937 random(2024);
    const std::string alphabet = withNuls("|\0\0pacdfgimnqstx0123456789-. \n") + "SG";
    const char* const names[] = {"f.cmp", "f.kvr", "f.dmr", "f.g12", "f.s10"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int size = static_cast<int>(random() % 120);
        // About one byte in five can have any value; the rest come from bars, NULs, letters and
        // digits, so that the bytes often look like damaged records instead of pure noise.
        for (int i = 0; i < size; ++i)
            bytes += random() % 5 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            importOne(name, bytes);
            // A NUL kept in a field would be read as the end of that field when the collection is
            // next opened.
            for (const auto& comp : doc.compositions())
                for (const std::string* field : {&comp->figures, &comp->surname, &comp->forenames,
                                                 &comp->comments, &comp->identifier, &comp->source,
                                                 &comp->method, &comp->methodClass, &comp->program})
                    EXPECT_EQ(field->find('\0'), std::string::npos);
            // What was imported saves and opens again as the same compositions.
            const std::string once = saved(doc);
            // The count has to be taken before the load below replaces the compositions.
            const unsigned count = doc.count();
            std::istringstream again(once);
            doc.load(again);
            EXPECT_EQ(doc.count(), count);
        }
    }
}

}  // namespace
