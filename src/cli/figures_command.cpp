// figures: proves one composition's figures and writes its text form.
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "extprove/prog_comp.h"
#include "output/safe_file.h"
#include "output/stream.h"
#include "touch/music_list.h"
#include "siril/siril_comp.h"
#include "touch/prover_comp.h"

bool loadMusicOption(const std::string& path) {
    if (path.empty()) return true;
    std::string bytes;
    if (auto failure = readWholeFile(path, bytes)) {
        fileError("read", path, *failure);
        return false;
    }
    std::istringstream in(bytes);
    setLoadedMusicList(std::make_unique<MusicList>(MusicList::load(in)));
    return true;
}

namespace {

const char* const kNotations = "korvit, siril or text";

// The composition kind for a notation name; meldun is not proved yet.
std::unique_ptr<Comp> compositionFor(const std::string& notation, std::string& problem) {
    if (notation == "korvit") return std::make_unique<KorvitComp>();
    if (notation == "siril") return std::make_unique<SirilComp>();
    if (notation == "text") return std::make_unique<ProgComp>();
    if (notation == "meldun")
        problem = std::string("the meldun notation is not available yet (expected ") + kNotations + ")";
    else if (notation.empty())
        problem = std::string("no notation given (--notation ") + kNotations + ")";
    else
        problem = "unknown notation '" + notation + "' (expected " + kNotations + ")";
    return nullptr;
}

}  // namespace

int runFigures(int argc, const char* const* argv) {
    std::string notation;
    std::string musicPath;
    CommandLine line("figures",
                     "Proves one composition's figures, read from FILE or standard input, and "
                     "writes its text form as a composition with no other fields would show it.",
                     "--notation korvit|siril|text [FILE|-] [--music FILE]");
    line.add<string_opt>('n', "notation", "Notation of the figures: korvit, siril or text", "NOTATION",
                         notation);
    line.add<string_opt>('m', "music", "Report the music of this definitions file in true touches",
                         "FILE", musicPath);
    if (!line.parse(argc, argv)) return kExitUsage;
    if (line.operands().size() > 1) return line.usageError("expected at most one figures file");
    std::string problem;
    std::unique_ptr<Comp> comp = compositionFor(notation, problem);
    if (!comp) return line.usageError(problem);

    const std::string path = line.operands().empty() ? "-" : line.operands().front();
    std::string figures;
    if (path == "-") {
        figures.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (auto failure = readWholeFile(path, figures)) {
        return fileError("read", path, *failure);
    }
    if (!loadMusicOption(musicPath)) return kExitFile;

    comp->figures = figures;
    Stream out(std::cout);
    comp->output(out, FormText);
    std::cout.flush();
    return kExitSuccess;
}
