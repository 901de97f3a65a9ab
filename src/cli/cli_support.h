#pragma once

#include <memory>
#include <string>
#include <vector>

#include "siril/options.h"

class CVelmoraDoc;

// Exit statuses of every subcommand.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFile = 2;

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
    const option_parser& parser() const { return parser_; }

private:
    option_parser parser_;
    std::vector<std::string> operands_;
};

// Writes "velmora: cannot <verb> '<path>': <reason>" to standard error; returns kExitFile.
int fileError(const std::string& verb, const std::string& path, const std::string& reason);

// Loads a collection file into the document ("-" reads standard input). Reports and
// returns false when the file cannot be read.
bool loadCollection(CVelmoraDoc& doc, const std::string& path);

// Saves the document through a temporary file. Reports and returns false on failure.
bool saveCollection(const CVelmoraDoc& doc, const std::string& path);

// Text written to standard output, or to a file given as "--output".
bool writeOutput(const std::string& path, const std::string& text);
