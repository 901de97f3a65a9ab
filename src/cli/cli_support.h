#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "model/proof_outcome.h"
#include "siril/options.h"

class CVelmoraDoc;

// Exit statuses of every subcommand.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFile = 2;
// velmora check: some composition is false, does not come round or is in error.
inline constexpr int kExitProofFailed = 3;

// Puts standard input, output and error in binary mode where the platform has a text mode
// (Windows), so that they carry the same bytes everywhere: a collection piped through keeps
// its CR LF and NUL bytes, and a Ctrl-Z in it does not end the input.
void useBinaryStandardStreams();

// A subcommand's option parser: "velmora <name>" as the program, --help, and the
// operands collected in order.
class CommandLine {
public:
    CommandLine(const std::string& command, const std::string& description,
                const std::string& synopsis);

    template <typename Option, typename... Args>
    void add(Args&&... args) {
        parser_.add(std::make_unique<Option>(std::forward<Args>(args)...));
    }

    // Parses; on a failure writes the usage text and returns false.
    bool parse(int argc, const char* const* argv);
    // Reports a usage error (message, then the usage text).
    int usageError(const std::string& message) const;

    const std::vector<std::string>& operands() const { return operands_; }

private:
    option_parser parser_;
    std::vector<std::string> operands_;
};

// Standard output's stream buffer while a command runs: passes everything on to the
// buffer it replaces and keeps the reason of the first write that failed, which the
// stream itself forgets.
class ReportingOutputBuffer : public std::streambuf {
public:
    explicit ReportingOutputBuffer(std::ostream& stream);
    ~ReportingOutputBuffer() override;
    ReportingOutputBuffer(const ReportingOutputBuffer&) = delete;
    ReportingOutputBuffer& operator=(const ReportingOutputBuffer&) = delete;

    // Flushes; the reason when anything written to the stream has been lost.
    std::optional<std::string> failure();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void noteFailure();

    std::ostream& stream_;
    std::streambuf* next_;
    int error_ = 0;
};

// The entry of a table of named choices (the core's tables of forms, formats and kinds)
// that has the name, or null.
template <typename Table>
const typename Table::value_type* choiceNamed(const Table& table, const std::string& name) {
    for (const auto& entry : table)
        if (name == entry.name) return &entry;
    return nullptr;
}

// The names of a table's entries as a usage message lists them: "a, b or c".
template <typename Table>
std::string choiceList(const Table& table) {
    std::string list;
    std::size_t left = std::size(table);
    for (const auto& entry : table) {
        list += entry.name;
        --left;
        if (left > 1) list += ", ";
        if (left == 1) list += " or ";
    }
    return list;
}

// Writes what a proof passed over in the figures on standard error, as the provers have
// always reported it ("Unexpected Token Block z"). As a ProofObserver, of every proof of an
// export or import.
void reportPassedOver(const ProofOutcome& outcome);

// Writes "velmora: cannot <verb> '<path>': <reason>" to standard error; returns kExitFile.
int fileError(const std::string& verb, const std::string& path, const std::string& reason);

// Reads a whole input file, or standard input for "-", up to the input limit. On failure
// returns the reason.
std::optional<std::string> readInput(const std::string& path, std::string& bytes);

// Reports something the command found in an input and went on with anyway (a file cut
// short): "velmora: '<path>' <notice>". The command then ends with kExitFile.
void noteInputProblem(const std::string& path, const std::string& notice);
bool inputProblemNoted();

// Reads a collection file's bytes ("-" reads standard input). Reports and returns false
// when the file cannot be read.
bool readCollectionFile(const std::string& path, std::string& bytes);

// Loads a collection file into the document ("-" reads standard input). Reports and
// returns false when the file cannot be read or holds no composition record; reports a
// file cut short, whose compositions are loaded.
bool loadCollection(CVelmoraDoc& doc, const std::string& path);

// Saves the document through a temporary file. Reports and returns false on failure.
bool saveCollection(const CVelmoraDoc& doc, const std::string& path);
