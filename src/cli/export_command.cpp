// export: the whole collection as text, XML, XHTML, PDF or EPS files, as the Export
// commands of the desktop program write it.
#include <iostream>

#include "cli/cli_host.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/paged_export.h"
#include "cli/proving_options.h"
#include "collection/chosen_compositions.h"
#include "collection/collection_doc.h"
#include "output/collection_export.h"

// Checks every option before the collection is loaded, so that a mistyped one costs no loading or
// proving. After that one of three routes writes the result: exportPagedPdf when a paper was
// named, writeCollectionFile for standard output, or exportCollection for files at a path.
int runExport(int argc, const char* const* argv) {
    std::string formatName;
    std::string output;
    // The default stands unless --dtd-site replaces it.
    std::string site = kDefaultDtdSite;
    std::string musicPath;
    CommandLine line("export",
                     "Exports a collection as plain text, XML, an XHTML page with an index, a "
                     "PDF book with one page per composition, or one EPS picture per "
                     "composition (PATH001.eps, PATH002.eps and so on, cut from PATH's "
                     "extension). Compositions without a length get no PDF page and no EPS "
                     "picture. With --paper the PDF has real pages of that size instead, as "
                     "the desktop program prints them: every composition with figures, as "
                     "many to a page as fit, a header with the collection's name and page "
                     "numbers.",
                     "COLLECTION --format text|xml|xhtml|pdf|eps --output PATH [--paper "
                     "a4|letter] [--music FILE] [--dtd-site URL] [--jobs N] [--memory MIB] " +
                         FilterOptions::synopsis());
    line.add<string_opt>('f', "format", "Export format: text, xml, xhtml, pdf or eps", "FORMAT",
                         formatName);
    line.add<string_opt>('o', "output",
                         "Where to write (- for standard output, but for eps); for eps the "
                         "path the numbered files are named from",
                         "PATH", output);
    line.add<string_opt>('\0', "dtd-site",
                         std::string("Web site of the collection DTD named by the XML export (") +
                             kDefaultDtdSite + ")",
                         "URL", site);
    line.add<string_opt>('m', "music", "Report the music of this definitions file in true touches",
                         "FILE", musicPath);
    std::string paperName;
    line.add<string_opt>('p', "paper",
                         "PDF on pages of this paper, a4 or letter, laid out as printed", "PAPER",
                         paperName);
    // The constructors of these three objects add their options to the line, so they have to come
    // before the parse; their values are taken together by takeProvingOptions after it.
    JobsOption jobsOption(line);
    const MemoryOption memoryOption(line);
    FilterOptions filterOptions(line);
    if (!line.parse(argc, argv)) return kExitUsage;
    // Zero stands for one worker per core, the meaning JobsOption::get gives it.
    unsigned jobs = 0;
    const std::optional<CompositionFilter> filter =
        takeProvingOptions(line, jobsOption, memoryOption, filterOptions, jobs);
    if (!filter) return kExitUsage;
    if (formatName.empty()) return line.usageError("expected --format FORMAT");
    // The lookup gives a null pointer for an unknown name, so the format may be read from the
    // entry only after the check below.
    const ExportFormatEntry* named = choiceNamed(kExportFormats, formatName);
    if (named == nullptr)
        return line.usageError("unknown format '" + formatName + "' (expected " +
                               choiceList(kExportFormats) + ")");
    const ExportFormat format = named->format;
    if (output.empty()) return line.usageError("expected --output PATH");
    // Standard output is a single stream and cannot hold several pictures, so this pairing is
    // refused before any work is done.
    if (output == "-" && format == ExportFormat::Eps)
        return line.usageError("eps writes one file per composition: --output needs a path");
    // Stays null unless --paper names a known size, and so also serves below as the sign that the
    // paged layout was asked for.
    const PaperSize* paper = nullptr;
    if (!paperName.empty()) {
        // The format is checked before the paper's name, so an unknown paper with --format text is
        // reported as a misplaced --paper and not as an unknown paper.
        if (format != ExportFormat::Pdf) return line.usageError("--paper is for --format pdf");
        paper = choiceNamed(kPaperSizes, paperName);
        if (paper == nullptr)
            return line.usageError("unknown paper '" + paperName + "' (expected " +
                                   choiceList(kPaperSizes) + ")");
    }
    // The address is checked whatever the format, so an invalid one stops a text or PDF export as
    // well, although it is the XML export that names it.
    if (!isValidDtdSite(site))
        return line.usageError("invalid --dtd-site '" + site +
                               "' (a web address without blanks, quotes or angle brackets)");

    const std::string& input = line.operands().front();
    CliHost host(input);
    CVelmoraDoc doc(host);
    // Zero means that the input was loaded; a nonzero result is already the exit status and is
    // passed on unchanged.
    if (const int failed = loadProvingInput(line, doc, musicPath, 0)) return failed;
    // Without a filter the collection itself is exported, as it always was.
    const CompList chosen =
        filter->empty() ? CompList() : copiesOf(chooseCompositions(doc.compositions(), *filter));
    // The filter is asked again because an empty chosen list is ambiguous: it arises without a
    // filter, but also when a filter matches nothing. Testing chosen.empty() instead would export
    // the whole collection in that second case. Both chosen and doc live to the end of the
    // function, so the reference stays valid through the exports below.
    const CompList& compositions = filter->empty() ? doc.compositions() : chosen;

    // Comes before the test for standard output because exportPagedPdf deals with "-" itself. The
    // site and the number of jobs play no part in this route.
    if (paper != nullptr) return exportPagedPdf(compositions, host, *paper, output);

    if (output == "-") {
        // Takes the same compositions, title, site and jobs as exportCollection below, but writes
        // to an open stream, so no list of failed files comes back; main notices lost output
        // instead.
        writeCollectionFile(std::cout, format, compositions, host.documentTitle(), site, jobs,
                            reportPassedOver);
        std::cout.flush();
        return kExitSuccess;
    }
    const std::vector<ExportFailure> failures = exportCollection(
        compositions, format, output, host.documentTitle(), site, jobs, reportPassedOver);
    if (failures.empty()) return kExitSuccess;
    // Several failed files are reported in one line, with the path and reason of the first and a
    // count of the others: three failures give the first reason followed by "(and 2 more files)".
    std::string reason = failures.front().reason;
    if (failures.size() > 1)
        reason += " (and " + std::to_string(failures.size() - 1) + " more files)";
    return fileError("write", failures.front().path, reason);
}
