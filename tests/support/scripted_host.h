/*
 * Stands in for the user interface in tests of document code. A test fills in the answers
 * beforehand, such as file names, dialogs and the clipboard result, then runs the code and looks
 * at the counters and lists that the calls left behind. Dialogs are used up one by one, while the
 * other answers stay the same until the test changes them.
 */
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collection/document_host.h"
#include "model/comp.h"

namespace testing_support {

// A document host that answers from a script and records what it was asked.
class ScriptedHost : public DocumentHost {
public:
    void setModified(bool modified) override { modified_ = modified; }
    bool isModified() const override { return modified_; }
    void updateAllViews() override { ++viewUpdates; }
    std::string documentTitle() const override { return title; }

    std::vector<std::string> askOpenFiles(const std::string& title, const std::string& filter,
                                          bool allowMultiple) override {
        openTitles.push_back(title);
        openFilters.push_back(filter);
        // Only the latest request's flag is kept, unlike the titles and filters, which are kept
        // for every call.
        lastOpenAllowedMultiple = allowMultiple;
        return filesToOpen;
    }
    std::optional<std::string> askSaveFile(const std::string& defaultExtension,
                                           const std::string& filter) override {
        saveRequests.push_back({defaultExtension, filter});
        return fileToSave;
    }
    // Runs the next scripted dialog; with none left, behaves as Cancel.
    std::optional<int> runCompositionDialog(Comp& comp) override {
        // Counted before the script is looked at, so a run that ends as Cancel for want of a
        // dialog counts too.
        ++dialogRuns;
        if (dialogs.empty()) return std::nullopt;
        // The dialog is moved out and removed before it is called. It can therefore add to the
        // queue, or cause another dialog to run, without disturbing itself or being run twice.
        auto dialog = std::move(dialogs.front());
        dialogs.pop_front();
        return dialog(comp);
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void setBusy(bool busy) override {
        // The list keeps the order of changes, so a test can check that busy was set and then
        // cleared; busyNow holds just the last state.
        busyChanges.push_back(busy);
        busyNow = busy;
    }
    ClipboardResult putOnClipboard(const std::string& text) override {
        // The attempt is recorded whatever the outcome, but the clipboard text changes only when
        // the scripted result is Done. A test of a refused copy can thus see both the try and the
        // old contents.
        clipboardAttempts.push_back(text);
        if (clipboardResult == ClipboardResult::Done) clipboard = text;
        return clipboardResult;
    }
    void showCommandSummary() override { ++summaryShown; }
    std::vector<unsigned> selectedPositions() const override { return selected; }

    struct SaveRequest {
        std::string defaultExtension;
        std::string filter;
    };

    std::string title = "Comp";
    std::vector<std::string> filesToOpen;
    // Without a value by default, so a save request names no file until the test sets one.
    std::optional<std::string> fileToSave;
    // Each returns the kind chosen, or nothing for Cancel.
    std::deque<std::function<std::optional<int>(Comp&)>> dialogs;
    ClipboardResult clipboardResult = ClipboardResult::Done;
    // What the user has selected in the list, as the host reports it.
    std::vector<unsigned> selected;

    // From here on the members are records for the test to read; the host's answers do not depend
    // on them.
    int viewUpdates = 0;
    int dialogRuns = 0;
    int summaryShown = 0;
    bool lastOpenAllowedMultiple = false;
    bool busyNow = false;
    std::vector<std::string> openTitles;
    std::vector<std::string> openFilters;
    std::vector<SaveRequest> saveRequests;
    std::vector<std::string> messages;
    std::vector<bool> busyChanges;
    std::vector<std::string> clipboardAttempts;
    std::string clipboard;

private:
    bool modified_ = false;
};

}  // namespace testing_support
