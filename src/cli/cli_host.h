#pragma once

#include <string>
#include <vector>

#include "collection/document_host.h"

// The document's host on the command line: nothing is interactive, so the file dialogs
// answer as cancelled (the commands take their files from the command line) and the
// composition dialog cancels.
class CliHost : public DocumentHost {
public:
    explicit CliHost(std::string collectionPath = {});

    void setModified(bool modified) override { modified_ = modified; }
    bool isModified() const override { return modified_; }
    void updateAllViews() override {}
    std::string documentTitle() const override;

    std::vector<std::string> askOpenFiles(const std::string& title, const std::string& filter,
                                          bool allowMultiple) override;
    std::optional<std::string> askSaveFile(const std::string& defaultExtension,
                                           const std::string& filter) override;
    std::optional<int> runCompositionDialog(Comp& comp) override;
    void showMessage(const std::string& text) override;
    void setBusy(bool) override {}
    ClipboardResult putOnClipboard(const std::string& text) override;
    void showCommandSummary() override {}

private:
    std::string collectionPath_;
    bool modified_ = false;
};
