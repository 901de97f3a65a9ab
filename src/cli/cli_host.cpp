/*
 * Answers the document's requests as a user who declines would: no files, no save path, no dialog
 * result, no clipboard. Messages go to standard error, which keeps them out of a command's
 * standard output.
 */
#include "cli/cli_host.h"

#include <filesystem>
#include <iostream>

#include "model/comp.h"

CliHost::CliHost(std::string collectionPath) : collectionPath_(std::move(collectionPath)) {}

std::string CliHost::documentTitle() const {
    // Standard input, given as "-", has no file name to show; a path such as "peals/minor.txt"
    // gives "minor.txt".
    if (collectionPath_.empty() || collectionPath_ == "-") return "Comp";
    return std::filesystem::path(collectionPath_).filename().string();
}

std::vector<std::string> CliHost::askOpenFiles(const std::string&, const std::string&, bool) {
    return {};
}

std::optional<std::string> CliHost::askSaveFile(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<int> CliHost::runCompositionDialog(Comp&) {
    return std::nullopt;  // no one to ask: as if cancelled
}

void CliHost::showMessage(const std::string& text) {
    std::cerr << "velmora: " << text << '\n';
}

DocumentHost::ClipboardResult CliHost::putOnClipboard(const std::string&) {
    return ClipboardResult::CannotOpen;
}
