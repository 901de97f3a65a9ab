#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

// Reads a whole file as bytes, up to the input limit of read_limit.h. On failure returns
// the reason ("No such file or directory", "File too large (more than 256 MiB)") and
// leaves contents alone.
std::optional<std::string> readWholeFile(const std::string& path, std::string& contents);

enum class FileMode { Binary, Text };

// Writes a file through a temporary file in the same folder that is renamed over the
// target once complete, so a failed write never destroys the old file and never leaves a
// partial one. A link is followed (the file it leads to is replaced and the link stays);
// a pipe or device is written in place. Text mode translates line ends only where the
// platform does (Windows).
// Returns the reason on failure.
std::optional<std::string> writeFileSafely(const std::string& path,
                                           const std::function<void(std::ostream&)>& write,
                                           FileMode mode = FileMode::Binary);
