#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

// The most that any one input may hold: a collection, a file to import, a music file,
// figures, a SIRIL program or module, or standard input. Real files are far smaller; the
// limit stops a device or an endless pipe (/dev/zero) from filling the memory.
inline constexpr std::size_t kMaxInputBytes = std::size_t{256} * 1024 * 1024;

// The reason given for an input beyond the limit.
inline constexpr const char* kInputTooLarge = "File too large (more than 256 MiB)";

// A regular file larger than the limit, which need not be read to be refused.
bool isKnownTooLarge(const std::string& path);

// Reads the rest of the stream, up to the limit. On failure returns the reason and leaves
// contents alone.
std::optional<std::string> readWholeStream(std::istream& in, std::string& contents);
