#include "output/safe_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(_WIN32)
#include <process.h>

#include <atomic>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string reasonOf(int error) {
    return std::generic_category().message(error);
}

#if defined(_WIN32)
std::optional<std::string> makeTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> sequence{0};
    temporary = path + ".tmp" + std::to_string(_getpid()) + "-" + std::to_string(++sequence);
    return std::nullopt;
}
void matchPermissions(const std::string&, const std::string&) {}
#else
std::optional<std::string> makeTemporary(const std::string& path, std::string& temporary) {
    std::string pattern = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return reasonOf(errno);
    ::close(fd);
    temporary = pattern;
    return std::nullopt;
}

// The temporary file is private to the user; give the result the permissions the old
// file had, or those a newly created file would get.
void matchPermissions(const std::string& temporary, const std::string& target) {
    struct stat existing {};
    mode_t mode;
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(temporary.c_str(), mode);
}
#endif

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string& contents) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return reasonOf(EISDIR);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return reasonOf(errno != 0 ? errno : ENOENT);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return reasonOf(EIO);
    contents = std::move(bytes);
    return std::nullopt;
}

namespace {

std::ios::openmode openModeOf(FileMode mode) {
    return mode == FileMode::Binary ? std::ios::binary | std::ios::trunc : std::ios::trunc;
}

// A pipe, device or socket has no old contents to keep safe, and a file renamed over it
// would take the node's place (over /dev/null, for every program on the machine).
std::optional<std::string> writeInPlace(const std::string& path,
                                        const std::function<void(std::ostream&)>& write,
                                        FileMode mode) {
    errno = 0;
    std::ofstream out(path, openModeOf(mode));
    if (!out) return reasonOf(errno != 0 ? errno : EACCES);
    write(out);
    out.flush();
    if (!out) return reasonOf(errno != 0 ? errno : EIO);
    out.close();
    if (out.fail()) return reasonOf(errno != 0 ? errno : EIO);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeFileSafely(const std::string& requested,
                                           const std::function<void(std::ostream&)>& write,
                                           FileMode mode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status target = fs::status(requested, ec);
    if (fs::is_directory(target)) return reasonOf(EISDIR);
    if (fs::exists(target) && !fs::is_regular_file(target))
        return writeInPlace(requested, write, mode);
    // Through a link, the file it leads to is replaced, beside itself, and the link stays.
    std::string path = requested;
    if (fs::exists(target) && fs::is_symlink(fs::symlink_status(requested, ec))) {
        const fs::path resolved = fs::canonical(requested, ec);
        if (!ec) path = resolved.string();
    }
    std::string temporary;
    if (auto failure = makeTemporary(path, temporary)) return failure;

    const auto discard = [&temporary](std::string reason) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::optional<std::string>(std::move(reason));
    };
    {
        errno = 0;
        std::ofstream out(temporary, openModeOf(mode));
        if (!out) return discard(reasonOf(errno != 0 ? errno : EACCES));
        try {
            write(out);
        } catch (...) {
            out.close();
            discard({});
            throw;
        }
        out.flush();
        if (!out) return discard(reasonOf(errno != 0 ? errno : EIO));
        out.close();
        if (out.fail()) return discard(reasonOf(errno != 0 ? errno : EIO));
    }
    matchPermissions(temporary, path);
    std::filesystem::rename(temporary, path, ec);
    if (ec) return discard(ec.message());
    return std::nullopt;
}
