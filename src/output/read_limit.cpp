/*
 * Holds input to kMaxInputBytes, first by a file's reported size, then by counting bytes while
 * reading.
 */
#include "output/read_limit.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

// False can also mean that the size could not be told.
bool isKnownTooLarge(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size > kMaxInputBytes;
}

std::optional<std::string> readWholeStream(std::istream& in, std::string& contents) {
    std::string bytes;
    std::array<char, 64 * 1024> chunk{};
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // bytes never outgrows the limit, so the subtraction cannot wrap; exactly the limit still
        // passes.
        if (got > kMaxInputBytes - bytes.size()) return std::string(kInputTooLarge);
        bytes.append(chunk.data(), got);
    }
    if (in.bad()) return std::generic_category().message(EIO);
    // Reached only on success, so an error leaves contents untouched.
    contents = std::move(bytes);
    return std::nullopt;
}
