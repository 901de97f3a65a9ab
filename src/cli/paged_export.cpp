/*
 * Writes the paged PDF through one lambda shared by both destinations, standard output and a file,
 * so the two get the same document.
 */
#include "cli/paged_export.h"

#include <exception>
#include <iostream>
#include <optional>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "output/paged_pdf_writer.h"
#include "output/safe_file.h"

int exportPagedPdf(const CompList& compositions, const CliHost& host, const PaperSize& paper,
                   const std::string& output) {
    const auto write = [&](std::ostream& out) {
        writeCollectionPagedPdf(out, compositions, paper, host.documentTitle(), reportPassedOver);
    };
    if (output == "-") {
        write(std::cout);
        std::cout.flush();
        return kExitSuccess;
    }
    std::optional<std::string> failure;
    // An exception from the PDF writer is turned into the same kind of failure text that
    // writeFileSafely returns, so a single check below reports both.
    try {
        failure = writeFileSafely(output, write, FileMode::Binary);
    } catch (const std::exception& error) {
        // Whatever ends the writing leaves no file behind, and says why.
        failure = error.what();
    }
    if (failure) return fileError("write", output, *failure);
    return kExitSuccess;
}
