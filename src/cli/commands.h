#pragma once

// The subcommands of the velmora program. Each takes its own argument list, whose first
// element is the program name, and returns the exit status.
int runList(int argc, const char* const* argv);
int runProve(int argc, const char* const* argv);
int runConvert(int argc, const char* const* argv);
int runSort(int argc, const char* const* argv);
int runImport(int argc, const char* const* argv);
int runExport(int argc, const char* const* argv);
int runSiril(int argc, const char* const* argv);
