#include "extprove/prog_comp.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "extprove/prover_script.h"
#include "model/proof_failure.h"
#include "output/composition_markup.h"
#include "output/markup_escape.h"
#include "output/safe_file.h"
#include "output/stream.h"

namespace {

namespace script = prover_script;

// The body of the composition: the prover's own text, or one line saying why there is
// none. Only the prover's text is written byte by byte, as the prover wrote it.
struct Body {
    std::string text;
    bool fromProver = false;
};

Body failure(const std::string& message) {
    return {"Error: " + message, false};
}

std::string scriptName() {
    return script::kScriptName;
}

std::optional<std::string> writeInput(const std::string& figures) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link named vmprove.in is replaced, never written through: the file it leads to
    // is not the prover's to overwrite.
    if (fs::is_symlink(fs::symlink_status(script::kInputName, ec))) {
        fs::remove(script::kInputName, ec);
        if (ec) return ec.message();
    }
    // Opening a pipe for writing waits for a reader, perhaps for ever.
    const auto status = fs::status(script::kInputName, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status))
        return std::string("not a regular file");
    // A new file renamed into place, so that a second name of the old one (a hard link)
    // keeps what it held.
    return writeFileSafely(
        script::kInputName,
        [&figures](std::ostream& in) {
            in.write(figures.data(), static_cast<std::streamsize>(figures.size()));
        },
        FileMode::Text);
}

#if defined(_WIN32)
// The prover's output is read as bytes, so that a Ctrl-Z in it cannot end it early; the
// line ends a Windows program writes become the line feeds the views expect.
void normaliseLineEnds(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    text = std::move(out);
}
#else
void normaliseLineEnds(std::string&) {}
#endif

// Runs the prover on the figures. Every step that could leave the view showing another
// composition's proof stops the run instead: an old vmprove.out must be gone (first, so
// that no failure leaves it behind), the script must exist before vmprove.in is written,
// and vmprove.in must hold these figures.
Body proveWithScript(const ProgComp& comp) {
    // First of all, whatever happens next: an old vmprove.out must not outlast this run.
    std::error_code ec;
    std::filesystem::remove(script::kOutputName, ec);
    if (ec)
        return failure("cannot remove the old " + std::string(script::kOutputName) + ": " +
                       ec.message());
    if (auto reason = script::missingReason())
        return failure("cannot run " + scriptName() + ": " + *reason);
    if (auto reason = writeInput(comp.figures))
        return failure("cannot write " + std::string(script::kInputName) + ": " + *reason);

    const script::Outcome outcome = script::run(comp.program);
    if (!outcome.started) return failure("cannot run " + scriptName() + ": " + outcome.failure);

    const auto status = std::filesystem::status(script::kOutputName, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return failure(scriptName() + " ended without writing " + script::kOutputName +
                       script::endingNote(outcome));
    if (ec) return failure("cannot read " + std::string(script::kOutputName) + ": " + ec.message());
    // A pipe or device would block the reading, perhaps for ever.
    if (!std::filesystem::is_regular_file(status))
        return failure("cannot read " + std::string(script::kOutputName) + ": not a regular file");
    Body body{{}, true};
    if (auto reason = readWholeFile(script::kOutputName, body.text))
        return failure("cannot read " + std::string(script::kOutputName) + ": " + *reason);
    if (body.text.empty() && !script::endingNote(outcome).empty())
        return failure(scriptName() + " wrote nothing to " + script::kOutputName +
                       script::endingNote(outcome));
    normaliseLineEnds(body.text);
    // Views, the clipboard and page streams would treat a NUL byte as the end of the text
    // and lose the rest; it shows as '?', one character for one byte, so columns line up.
    std::replace(body.text.begin(), body.text.end(), '\0', '?');
    return body;
}

// Every run of the script shares vmprove.in and vmprove.out in the current folder: one
// runs at a time in the whole program, whichever thread proves (the composition view's
// worker, the Figures dialog's, an export on the window's thread).
std::mutex& scriptFilesLock() {
    static std::mutex lock;
    return lock;
}

Body bodyOf(const ProgComp& comp) {
    if (comp.program.empty()) return {comp.figures, false};
    try {
        const std::lock_guard<std::mutex> oneRunAtATime(scriptFilesLock());
        return proveWithScript(comp);
    } catch (...) {
        return {proofFailureLine(std::current_exception()), false};
    }
}

// Velmora cannot read a verdict out of another prover's words: an Other composition is
// not proved unless its prover could not be run; a Text one is never proved.
ProofOutcome outcomeOf(const ProgComp& comp, const Body& body) {
    ProofOutcome outcome;
    if (!comp.program.empty() && !body.fromProver) outcome = errorOutcome(body.text);
    outcome.title = comp.methodTitle();
    if (!comp.program.empty()) outcome.summary = body.text.substr(0, body.text.find('\n'));
    return outcome;
}

}  // namespace

ProofOutcome ProgComp::output(Stream& out, int form) {
    // Proved before anything is written, so a failure cannot leave an element half open.
    const Body body = bodyOf(*this);
    switch (form) {
        case FormXml:
            // The outside prover's element takes the record's own method, class and stage.
            writeXmlHeading(out, *this, method, methodClass, stageName(stage));
            out << escapeMarkupText(body.text);
            writeXmlFooter(out);
            break;
        case FormXhtml: out << "<pre>" << escapeMarkupText(body.text) << "</pre>\n<hr/>\n"; break;
        default:
            // Page streams treat a string and single characters differently (the dash rule
            // applies to strings): the prover's text goes in as the characters it read.
            if (body.fromProver) {
                for (char c : body.text) out << c;
            } else {
                out << body.text;
            }
            break;
    }
    return outcomeOf(*this, body);
}
