/*
 * Runs the export commands through CVelmoraDoc::onCommand against a scripted host, which answers
 * the save dialog with fileToSave and keeps a record of save requests, busy-cursor changes and
 * messages. A test fills the document, picks a path in a temporary folder, issues the command,
 * then compares the folder, the host's records and the document with what it expects. The records
 * pile up until a test clears them, so later checks have to allow for what earlier commands left.
 */
#include "collection/export_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "collection/collection_doc.h"
#include "collection/command_ids.h"
#include "support/export_fixtures.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::ScriptedHost;
using testing_support::TempDir;

class ExportCommand : public ::testing::Test {
protected:
    ExportCommand() : doc(host) { host.title = "songs.cmp"; }

    void add(int length, const std::string& surname) {
        auto comp = std::make_unique<export_testing::LayoutComp>();
        comp->length = length;
        comp->surname = surname;
        comp->figures = "123\n";
        doc.append(std::move(comp));
    }

    // doc is constructed from host, so host has to stay declared before it: members are
    // initialised in declaration order and destroyed in reverse.
    ScriptedHost host;
    CVelmoraDoc doc;
    TempDir dir;
};

TEST_F(ExportCommand, AsksForTheFileWithTheCommandsExtensionAndFilter) {
    struct Case {
        int command;
        const char* extension;
        const char* filter;
    };
    const Case cases[] = {
        {command::ExportText, "txt", "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||"},
        {command::ExportXml, "xml", "XML Files (*.xml) |*.xml|All Files (*.*)|*.*||"},
        {command::ExportXhtml, "htm", "HTM Files (*.htm)|*.htm|All Files (*.*)|*.*||"},
        {command::ExportPdf, "pdf", "pdf Files (*.pdf) |*.pdf|All Files (*.*)|*.*||"},
        {command::ExportEps, "eps", "eps Files (*.eps) |*.eps|All Files (*.*)|*.*||"},
    };
    add(5040, "Ringer");
    for (const Case& c : cases) {
        // Clearing the requests makes the size check and index 0 speak of this command alone.
        host.saveRequests.clear();
        host.fileToSave.reset();  // cancelled: nothing is written
        // A cancelled dialog still counts as a handled command, so the result does not tell
        // whether a file was written.
        EXPECT_TRUE(doc.onCommand(c.command));
        ASSERT_EQ(host.saveRequests.size(), 1u);
        EXPECT_EQ(host.saveRequests[0].defaultExtension, c.extension);
        EXPECT_EQ(host.saveRequests[0].filter, c.filter);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // busyChanges is not cleared in the loop, so one check here covers the five cancelled exports.
    EXPECT_TRUE(host.busyChanges.empty());
    EXPECT_FALSE(host.isModified());
}

TEST_F(ExportCommand, WritesTheChosenFileUnderTheBusyCursor) {
    add(5040, "Ringer");
    host.fileToSave = dir.file("out.htm");
    doc.onCommand(command::ExportXhtml);
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    const std::string page = testing_support::readTextFile(dir.file("out.htm"));
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html")) << page;
    // The host's title names the page.
    EXPECT_NE(page.find("<title>Contents of songs.cmp</title>"), std::string::npos) << page;
    EXPECT_TRUE(host.messages.empty());

    host.fileToSave = dir.file("book.pdf");
    doc.onCommand(command::ExportPdf);
    EXPECT_TRUE(readFile(dir.file("book.pdf")).starts_with("%PDF-1.4\n"));

    // The chosen EPS name serves as a stem: pics.eps leads to pics001.eps, and no file of the
    // plain name appears.
    host.fileToSave = dir.file("pics.eps");
    doc.onCommand(command::ExportEps);
    EXPECT_TRUE(std::filesystem::exists(dir.file("pics001.eps")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pics.eps")));
}

TEST_F(ExportCommand, LeavesTheCollectionAndItsPositionAsTheyAre) {
    add(5040, "Ringer");
    add(0, "Unproved");
    add(720, "Caller");
    doc.goTo(1);
    // The pointer is kept as well as the position: a composition replaced by an equal copy would
    // leave the position at 1 but fail the pointer comparison.
    const Comp* current = doc.currentComp();
    struct Case {
        int command;
        const char* file;
    };
    const Case cases[] = {{command::ExportText, "out.txt"},
                          {command::ExportXml, "out.xml"},
                          {command::ExportXhtml, "out.htm"},
                          {command::ExportPdf, "out.pdf"},
                          {command::ExportEps, "out.eps"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        host.fileToSave = dir.file(c.file);
        doc.onCommand(c.command);
        std::string order;
        for (const auto& comp : doc.compositions()) order += comp->surname + ' ';
        EXPECT_EQ(order, "Ringer Unproved Caller ");
        EXPECT_EQ(doc.currentPosition(), 1u);
        EXPECT_EQ(doc.currentComp(), current);
        EXPECT_FALSE(host.isModified());
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(ExportCommand, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    add(5040, "Ringer");
    // Nothing creates the folder "missing", so the file cannot be opened for writing.
    host.fileToSave = dir.file("missing/out.xml");
    doc.onCommand(command::ExportXml);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "Cannot write " + dir.file("missing/out.xml") + ": No such file or directory");
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));

    // An old file stays whole when the new one fails halfway.
    const std::string old = dir.file("old.pdf");
    testing_support::writeFile(old, "old contents");
    // The lambda is called on the spot so that length can be set before append takes the pointer.
    // The callback throws when the composition is written, once the export is under way.
    doc.append([] {
        auto comp = std::make_unique<export_testing::ScriptComp>(
            [](Stream&, int) { throw std::runtime_error("disc full"); });
        comp->length = 10;
        return comp;
    }());
    host.fileToSave = old;
    doc.onCommand(command::ExportPdf);
    // back() is needed because the message from the XML export above is still in the list.
    EXPECT_EQ(host.messages.back(), "Cannot write " + old + ": disc full");
    EXPECT_EQ(readFile(old), "old contents");
    // One entry means that only old.pdf is in the folder: neither failed export left a partial or
    // temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
