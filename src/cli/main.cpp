// velmora: the command-line program. Each subcommand parses its own options.
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, const char* const* argv);
    const char* summary;
};

const Subcommand kSubcommands[] = {
    {"list", runList, "one summary line per composition"},
    {"prove", runProve, "prove the compositions and write their figures and verdicts"},
    {"check", runCheck, "prove the compositions and write one verdict line each"},
    {"update", runUpdate, "write a collection with the lengths its proofs give"},
    {"convert", runConvert, "read a collection (current or older format) and write it"},
    {"sort", runSort, "sort a collection in collection order"},
    {"import", runImport, "append the compositions of further files to a collection"},
    {"export", runExport, "export a collection as text, XML, XHTML, PDF or EPS"},
    {"siril", runSiril, "run a SIRIL program and write what it proves"},
    {"figures", runFigures, "prove one composition's figures and write its text form"},
};

void writeHelp(std::ostream& out) {
    out << "velmora -- a database of change-ringing compositions.\n\n"
           "Usage: velmora COMMAND [OPTIONS] [ARGUMENTS]\n"
           "  or:  velmora --help | --version\n\n"
           "Commands:\n";
    for (const Subcommand& command : kSubcommands) {
        std::string name = command.name;
        name.resize(10, ' ');
        out << "  " << name << command.summary << '\n';
    }
    out << "\nType `velmora COMMAND --help' for the options of a command.\n";
}

// Standard output while a command runs. --help and --version end the process from inside
// the option parser, so the check that the output arrived also runs at exit.
ReportingOutputBuffer* runningOutput = nullptr;

// Reports and answers true when anything written to standard output was lost.
bool reportLostOutput(ReportingOutputBuffer& output) {
    const auto failure = output.failure();
    if (failure) std::cerr << "velmora: cannot write standard output: " << *failure << '\n';
    return failure.has_value();
}

void failWhenOutputWasLost() {
    if (runningOutput != nullptr && reportLostOutput(*runningOutput)) std::_Exit(kExitFile);
}

int runCommand(int argc, char** argv) {
    const std::string name = argv[1];
    if (name == "--help" || name == "-?" || name == "help") {
        writeHelp(std::cout);
        return kExitSuccess;
    }
    if (name == "--version" || name == "-V") {
        std::cout << "velmora is from Velmora version 1.0.\n";
        return kExitSuccess;
    }
    for (const Subcommand& command : kSubcommands) {
        if (name != command.name) continue;
        // The subcommand sees "velmora <name>" as its program and the rest as arguments.
        const std::string program = std::string("velmora ") + command.name;
        std::vector<const char*> arguments{program.c_str()};
        for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
        return command.run(static_cast<int>(arguments.size()), arguments.data());
    }
    std::cerr << "velmora: unknown command '" << name << "'\n";
    writeHelp(std::cerr);
    return kExitUsage;
}

// Memory can run out anywhere, most likely in a proof of a huge touch: the command ends
// with a line that says so rather than an abort.
int runCommandWithinMemory(int argc, char** argv) {
    try {
        return runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "velmora: out of memory\n";
        return kExitFile;
    }
}

}  // namespace

int main(int argc, char** argv) {
    useBinaryStandardStreams();
    if (argc < 2) {
        writeHelp(std::cerr);
        return kExitUsage;
    }
    // Output that never arrived must not end in success: "--output -" into a full disc or
    // a closed pipe would otherwise look like a finished conversion.
    ReportingOutputBuffer output(std::cout);
    runningOutput = &output;
    std::atexit(failWhenOutputWasLost);
    int status = runCommandWithinMemory(argc, argv);
    runningOutput = nullptr;
    // An input the command had to take as far as it went does not end in success.
    if (status == kExitSuccess && inputProblemNoted()) status = kExitFile;
    if (reportLostOutput(output)) return status == kExitSuccess ? kExitFile : status;
    return status;
}
