#include "cli/cli_support.h"

#include <iostream>
#include <iterator>
#include <sstream>

#include "model/collection_doc.h"
#include "output/safe_file.h"

CommandLine::CommandLine(const std::string& command, const std::string& description,
                         const std::string& synopsis)
    : parser_("velmora " + command, description, synopsis) {
    parser_.set_long_argument_may_follow(true);
    parser_.add(std::make_unique<help_opt>());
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

int fileError(const std::string& verb, const std::string& path, const std::string& reason) {
    std::cerr << "velmora: cannot " << verb << " '" << path << "': " << reason << '\n';
    return kExitFile;
}

bool loadCollection(CVelmoraDoc& doc, const std::string& path) {
    std::string bytes;
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (auto failure = readWholeFile(path, bytes)) {
        fileError("read", path, *failure);
        return false;
    }
    std::istringstream in(bytes);
    doc.load(in);
    return true;
}

bool saveCollection(const CVelmoraDoc& doc, const std::string& path) {
    if (auto failure = writeFileSafely(path, [&doc](std::ostream& out) { doc.save(out); })) {
        fileError("write", path, *failure);
        return false;
    }
    return true;
}

bool writeOutput(const std::string& path, const std::string& text) {
    if (path.empty() || path == "-") {
        std::cout << text << std::flush;
        return true;
    }
    if (auto failure = writeFileSafely(
            path, [&text](std::ostream& out) { out << text; }, FileMode::Text)) {
        fileError("write", path, *failure);
        return false;
    }
    return true;
}
