/*
 * Holds what the subcommands share: parsing, reading and writing collections with uniform error
 * messages, and an output buffer that remembers why a write failed. Reading goes from readInput
 * through readCollectionFile to loadCollection. An input cut short does not stop the load but sets
 * a flag that a command can ask for later.
 */
#include "cli/cli_support.h"

#include <cerrno>
#include <iostream>
#include <sstream>
#include <system_error>

#include "collection/collection_doc.h"
#include "output/read_limit.h"
#include "output/safe_file.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

void useBinaryStandardStreams() {
#if defined(_WIN32)
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
#endif
}

CommandLine::CommandLine(const std::string& command, const std::string& description,
                         const std::string& synopsis)
    : parser_("velmora " + command, description, synopsis) {
    parser_.set_long_argument_may_follow(true);
    parser_.add(std::make_unique<help_opt>());
    // Set in the body because operands_ is declared after parser_ and does not exist yet while
    // parser_ is being constructed.
    parser_.set_operand_handler(std::make_unique<strings_opt>('\0', "", "", "", operands_));
}

bool CommandLine::parse(int argc, const char* const* argv) {
    if (parser_.parse(argc, argv)) return true;
    parser_.usage();
    return false;
}

int CommandLine::usageError(const std::string& message) const {
    parser_.error(message);
    parser_.usage();
    return kExitUsage;
}

ReportingOutputBuffer::ReportingOutputBuffer(std::ostream& stream)
    : stream_(stream), next_(stream.rdbuf(this)) {}

ReportingOutputBuffer::~ReportingOutputBuffer() {
    // Without this the stream would keep a pointer to a destroyed buffer.
    stream_.rdbuf(next_);
}

std::optional<std::string> ReportingOutputBuffer::failure() {
    // Flushing first brings out errors that appear only when buffered bytes are really written.
    stream_.flush();
    if (error_ == 0 && stream_) return std::nullopt;
    return std::generic_category().message(error_ != 0 ? error_ : EIO);
}

void ReportingOutputBuffer::noteFailure() {
    // The first reason is kept, since later failures often just follow from it. Callers zero errno
    // beforehand so that an old value is not taken for the cause; if it is still zero, EIO stands
    // in.
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
}

ReportingOutputBuffer::int_type ReportingOutputBuffer::overflow(int_type c) {
    // An end-of-file argument carries no character to write, and any other value returned means
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = 0;
    const int_type written = next_->sputc(traits_type::to_char_type(c));
    if (traits_type::eq_int_type(written, traits_type::eof())) noteFailure();
    return written;
}

std::streamsize ReportingOutputBuffer::xsputn(const char* text, std::streamsize count) {
    errno = 0;
    const std::streamsize written = next_->sputn(text, count);
    // If 4 of 10 characters are taken, the failure is noted and the 4 returned, from which the
    // stream sets its own error state.
    if (written < count) noteFailure();
    return written;
}

int ReportingOutputBuffer::sync() {
    errno = 0;
    const int result = next_->pubsync();
    if (result != 0) noteFailure();
    return result;
}

void reportPassedOver(const ProofOutcome& outcome) {
    const std::string text = problemDiagnostics(outcome);
    std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
}

int fileError(const std::string& verb, const std::string& path, const std::string& reason) {
    std::cerr << "velmora: cannot " << verb << " '" << path << "': " << reason << '\n';
    return kExitFile;
}

namespace {

// Nothing clears this, so one damaged input marks the whole run, however many are read after it.
bool inputProblem = false;

}  // namespace

void noteInputProblem(const std::string& path, const std::string& notice) {
    std::cerr << "velmora: '" << path << "' " << notice << '\n';
    inputProblem = true;
}

bool inputProblemNoted() {
    return inputProblem;
}

std::optional<std::string> readInput(const std::string& path, std::string& bytes) {
    if (path == "-") return readWholeStream(std::cin, bytes);
    return readWholeFile(path, bytes);
}

bool readCollectionFile(const std::string& path, std::string& bytes) {
    if (auto failure = readInput(path, bytes)) {
        fileError("read", path, *failure);
        return false;
    }
    return true;
}

bool loadCollection(CVelmoraDoc& doc, const std::string& path) {
    std::string bytes;
    if (!readCollectionFile(path, bytes)) return false;
    std::istringstream in(bytes);
    const ReadingFindings findings = doc.load(in);
    // No record at all is a failure, whereas a cut-off last record still returns true and leaves
    // the loaded compositions in use.
    if (findings.holdsNoRecord) {
        fileError("read", path, kNotACollectionReason);
        return false;
    }
    if (findings.lastCutOff) noteInputProblem(path, kCutShortNotice);
    return true;
}

bool saveCollection(const CVelmoraDoc& doc, const std::string& path) {
    // The document is written by a callback into the stream it is handed; a returned reason means
    // that the save failed.
    if (auto failure = writeFileSafely(path, [&doc](std::ostream& out) { doc.save(out); })) {
        fileError("write", path, *failure);
        return false;
    }
    return true;
}
