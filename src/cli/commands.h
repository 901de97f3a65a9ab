#pragma once

#include <string>

// The subcommands of the velmora program. Each takes its own argument list, whose first
// element is the program name, and returns the exit status.
int runList(int argc, const char* const* argv);
int runProve(int argc, const char* const* argv);
int runConvert(int argc, const char* const* argv);
int runSort(int argc, const char* const* argv);
int runImport(int argc, const char* const* argv);
int runExport(int argc, const char* const* argv);
int runSiril(int argc, const char* const* argv);
int runFigures(int argc, const char* const* argv);
int runCheck(int argc, const char* const* argv);
int runUpdate(int argc, const char* const* argv);

// Loads the music definitions file of a --music option as the process's music list (an
// empty path loads nothing). Reports and returns false when the file cannot be read.
bool loadMusicOption(const std::string& path);
