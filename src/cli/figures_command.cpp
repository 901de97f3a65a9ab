// figures: proves one composition's figures and writes its text form.
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/memory_option.h"
#include "collection/comp_factory.h"
#include "output/safe_file.h"
#include "output/stream.h"
#include "touch/music_list.h"

// Replaces the music list of the whole process, so it has to run before the proof whose music is
// to be reported. An empty path counts as success and leaves the current list as it is.
bool loadMusicOption(const std::string& path) {
    if (path.empty()) return true;
    std::string bytes;
    // A failed read returns before the list is set, so the earlier list stays in force.
    if (auto failure = readWholeFile(path, bytes)) {
        fileError("read", path, *failure);
        return false;
    }
    std::istringstream in(bytes);
    // The process's list takes over ownership of the new one through the unique_ptr.
    setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(in)));
    return true;
}

namespace {

// Every kind but Other, which proves only through a program that figures alone do not name.
std::vector<ProverKindEntry> figuresNotations() {
    std::vector<ProverKindEntry> notations;
    for (const ProverKindEntry& entry : kProverKinds)
        if (entry.kind != ProverKind::Other) notations.push_back(entry);
    return notations;
}

}  // namespace

// Checks the options, makes an empty composition of the kind the notation names, gives it the
// figures and has it write its text form, which goes straight to standard output.
int runFigures(int argc, const char* const* argv) {
    std::string notation;
    std::string musicPath;
    CommandLine line("figures",
                     "Proves one composition's figures, read from FILE or standard input, and "
                     "writes its text form as a composition with no other fields would show it.",
                     "--notation korvit|meldun|siril|text [FILE|-] [--music FILE] [--memory MIB]");
    line.add<string_opt>('n', "notation", "Notation of the figures: korvit, meldun, siril or text",
                         "NOTATION", notation);
    line.add<string_opt>('m', "music", "Report the music of this definitions file in true touches",
                         "FILE", musicPath);
    const MemoryOption memoryOption(line);
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() > 1) return line.usageError("expected at most one figures file");
    if (!memoryOption.apply(line)) return kExitUsage;
    // kind points into this vector, so the vector has to be kept in a local for as long as kind is
    // used.
    const std::vector<ProverKindEntry> notations = figuresNotations();
    const ProverKindEntry* kind = choiceNamed(notations, notation);
    if (kind == nullptr) {
        const std::string expected = choiceList(notations);
        // A missing --notation arrives as an empty string and fails the lookup like a wrong name,
        // but gets a message of its own.
        if (notation.empty())
            return line.usageError("no notation given (--notation " + expected + ")");
        return line.usageError("unknown notation '" + notation + "' (expected " + expected + ")");
    }
    std::unique_ptr<Comp> comp = makeComp(kind->kind);

    // With no operand the path becomes "-", so both ways of asking for standard input go through
    // the same call.
    const std::string path = line.operands().empty() ? "-" : line.operands().front();
    std::string figures;
    // The figures are read before the music file, so when neither can be read only the figures
    // file is reported.
    if (auto failure = readInput(path, figures)) return fileError("read", path, *failure);
    if (!loadMusicOption(musicPath)) return kExitFile;

    // No other field is set, so the text form shows the figures without a title or composer from
    // the user.
    comp->figures = figures;
    Stream out(std::cout);
    // What output() returns goes to reportPassedOver and does not alter the status returned here.
    reportPassedOver(comp->output(out, FormText));
    std::cout.flush();
    return kExitSuccess;
}
