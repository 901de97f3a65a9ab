#include "output/safe_file.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "output/fd_streambuf.h"
#include "output/read_limit.h"

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string reasonOf(int error) {
    return std::generic_category().message(error);
}

#if defined(_WIN32)
// The reasons of the Windows errors a save meets, in the words the other platforms use.
std::string reasonOfWindowsError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return reasonOf(ENOENT);
        case ERROR_ACCESS_DENIED: return reasonOf(EACCES);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return reasonOf(EBUSY);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return reasonOf(ENOSPC);
        case ERROR_WRITE_PROTECT: return reasonOf(EROFS);
        case ERROR_NOT_SAME_DEVICE: return reasonOf(EXDEV);
        default: return std::system_category().message(static_cast<int>(error));
    }
}

// A device is a name, not a file, on Windows: NUL, CON, PRN, AUX, COM1 to COM9 and LPT1
// to LPT9, in any folder and with any extension, and everything under \\.\ (named pipes
// among them). Nothing can be renamed over one.
bool namesADevice(std::string path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
    if (!path.empty() && path.back() == ':') path.pop_back();       // "NUL:"
    std::string name = path.substr(path.find_last_of("\\/:") + 1);  // after folder or drive
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX") return true;
    return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) &&
           name[3] >= '1' && name[3] <= '9';
}

// Creates a new, empty file beside the target that no other save can be using.
std::optional<std::string> makeTemporary(const std::string& path, std::string& temporary, bool) {
    static std::atomic<unsigned> sequence{0};
    for (;;) {
        const std::string candidate =
            path + ".tmp" + std::to_string(_getpid()) + "-" + std::to_string(++sequence);
        const HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            temporary = candidate;
            return std::nullopt;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return reasonOfWindowsError(error);
    }
}

// ReplaceFile is given whole paths: with a bare file name ("out.cmp", or one with forward
// slashes) it fails in some implementations (Wine) with "Directory name invalid".
std::string fullPathOf(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

// A plain move over the old file would give it the temporary file's attributes and access
// rights; ReplaceFile keeps the old file's (and its creation time), as the permissions
// are kept on other systems. A new target is moved into place.
std::optional<std::string> moveIntoPlace(const std::string& temporary, const std::string& target,
                                         bool) {
    const DWORD existing = GetFileAttributesA(target.c_str());
    if (existing == INVALID_FILE_ATTRIBUTES) {
        if (MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return std::nullopt;
        return reasonOfWindowsError(GetLastError());
    }
    // A read-only file is protected from being replaced, as from being written.
    if ((existing & FILE_ATTRIBUTE_READONLY) != 0) return reasonOf(EACCES);
    // Set on the new file first, so that they hold whatever ReplaceFile does with them.
    const DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    SetFileAttributesA(temporary.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    if (ReplaceFileA(fullPathOf(target).c_str(), fullPathOf(temporary).c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return std::nullopt;
    return reasonOfWindowsError(GetLastError());
}
#endif

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string& contents) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return reasonOf(EISDIR);
    // A device or pipe is read up to the limit; a file known to be larger is not read.
    if (isKnownTooLarge(path)) return std::string(kInputTooLarge);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return reasonOf(errno != 0 ? errno : ENOENT);
    return readWholeStream(in, contents);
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

#if defined(_WIN32)

std::optional<std::string> writeFileSafely(const std::string& requested,
                                           const std::function<void(std::ostream&)>& write,
                                           FileMode mode) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status target = fs::status(requested, ec);
    if (fs::is_directory(target)) return reasonOf(EISDIR);
    if (namesADevice(requested) || (fs::exists(target) && !fs::is_regular_file(target)))
        return writeInPlace(requested, write, mode);
    // Through a link, the file it leads to is replaced, beside itself, and the link stays.
    std::string path = requested;
    if (fs::exists(target) && fs::is_symlink(fs::symlink_status(requested, ec))) {
        const fs::path resolved = fs::canonical(requested, ec);
        if (!ec) path = resolved.string();
    }
    std::string temporary;
    const bool replacing = fs::exists(target);
    if (auto failure = makeTemporary(path, temporary, replacing)) return failure;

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
        if (!out) {
            // Closed first: Windows cannot remove a file that is still open.
            const int error = errno != 0 ? errno : EIO;
            out.close();
            return discard(reasonOf(error));
        }
        out.close();
        if (out.fail()) return discard(reasonOf(errno != 0 ? errno : EIO));
    }
    if (auto failure = moveIntoPlace(temporary, path, replacing)) return discard(*failure);
    return std::nullopt;
}

#else

namespace {

// The folder a file of this path is made in.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An open file descriptor, closed at the end of its scope unless closed before.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int& fd() { return fd_; }
    // Returns the errno of a failed close, 0 when it closed (or was closed already).
    int close() {
        if (fd_ < 0) return 0;
        const int closed = ::close(fd_);
        fd_ = -1;
        return closed == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

// A new file without a name in the folder (Linux's O_TMPFILE), which gets its name only
// once written whole: nothing is left of it after a failed write, or if the program is
// killed while writing, and it is made without changing the folder, which many threads
// filling one folder would otherwise queue for. -1 where the system or the file system
// cannot make one (or name it, which goes through /proc).
int openUnnamed(const std::string& path, mode_t mode) {
#if defined(O_TMPFILE)
    static const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
    if (!nameable) return -1;
    return ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    (void)path;
    (void)mode;
    return -1;
#endif
}

// Gives an unnamed file a name; fails (EEXIST) rather than replace what has that name.
int nameUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

// A name beside the target that no other save can be using.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> sequence{0};
    static const std::string process = std::to_string(::getpid());
    return path + ".tmp" + process + "-" + std::to_string(++sequence);
}

// Gives the unnamed file a temporary name beside the target, or makes a new, empty file
// of such a name where there is no unnamed one.
std::optional<std::string> nameTemporary(const std::string& path, Descriptor& file, bool unnamed,
                                         mode_t mode, std::string& temporary) {
    for (;;) {
        const std::string candidate = temporaryName(path);
        const bool made =
            unnamed ? nameUnnamed(file.fd(), candidate) == 0
                    : (file.fd() = ::open(candidate.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)) >= 0;
        if (made) {
            temporary = candidate;
            return std::nullopt;
        }
        if (errno != EEXIST) return reasonOf(errno);
    }
}

// Writes everything through the descriptor; the reason on failure.
std::optional<std::string> writeThrough(int fd, const std::function<void(std::ostream&)>& write) {
    FdStreamBuf buffer(fd);
    std::ostream out(&buffer);
    write(out);
    out.flush();
    if (!out) return reasonOf(buffer.error() != 0 ? buffer.error() : EIO);
    return std::nullopt;
}

// Writes a new file, or one that replaces the regular file `replaced` describes. A new
// file is named once whole and never over a file that appeared meanwhile ("File exists").
// A replacing one is named temporarily and renamed over the old file, whose permissions it
// takes (where the system allows), and starts private to the user until then; a new one
// gets the permissions any new file gets, from the system, which applies the process's
// creation mask (reading the mask means setting it, which is not safe while other threads
// create files). Without unnamed files, a new one is written the replacing way too, and so
// is one that takes the place of something that is not a file (a link leading nowhere).
std::optional<std::string> writeWhole(const std::string& path,
                                      const std::function<void(std::ostream&)>& write,
                                      const struct stat* replaced, bool overEntry = false) {
    const mode_t mode = replaced != nullptr ? 0600 : 0666;
    Descriptor file;
    file.fd() = openUnnamed(path, mode);
    const bool unnamed = file.fd() >= 0;
    std::string temporary;
    if (!unnamed) {
        if (auto failure = nameTemporary(path, file, false, mode, temporary)) return failure;
    }
    const auto discard = [&](std::string reason) {
        file.close();
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return std::optional<std::string>(std::move(reason));
    };
    if (replaced != nullptr) (void)::fchmod(file.fd(), replaced->st_mode & 07777);
    try {
        if (auto failure = writeThrough(file.fd(), write)) return discard(*failure);
    } catch (...) {
        discard({});
        throw;
    }
    if (unnamed && replaced == nullptr && !overEntry) {
        if (nameUnnamed(file.fd(), path) != 0) return discard(reasonOf(errno));
        if (const int error = file.close()) return reasonOf(error);
        return std::nullopt;
    }
    if (unnamed) {
        if (auto failure = nameTemporary(path, file, true, mode, temporary))
            return discard(*failure);
    }
    if (const int error = file.close()) return discard(reasonOf(error));
    if (::rename(temporary.c_str(), path.c_str()) != 0) return discard(reasonOf(errno));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeFileSafely(const std::string& requested,
                                           const std::function<void(std::ostream&)>& write,
                                           FileMode mode) {
    struct stat entry {};
    // Nothing there (or nothing that can be seen, which the creation will report).
    if (::lstat(requested.c_str(), &entry) != 0) return writeWhole(requested, write, nullptr);
    struct stat target = entry;
    const bool isLink = S_ISLNK(entry.st_mode);
    // A link that leads nowhere is replaced by the file.
    if (isLink && ::stat(requested.c_str(), &target) != 0)
        return writeWhole(requested, write, nullptr, true);
    if (S_ISDIR(target.st_mode)) return reasonOf(EISDIR);
    if (!S_ISREG(target.st_mode)) return writeInPlace(requested, write, mode);
    // Through a link, the file it leads to is replaced, beside itself, and the link stays.
    std::string path = requested;
    if (isLink) {
        if (char* resolved = ::realpath(requested.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    return writeWhole(path, write, &target);
}
#endif
