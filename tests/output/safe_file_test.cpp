/*
 * Runs writeFileSafely against real folders and checks what is on the disk afterwards. The caller
 * hands over a path and a writer that fills an ostream, and gets back std::nullopt on success or
 * the reason as text; an exception from the writer passes through. Tests with fixed bytes go
 * through save, which wraps them in such a writer, and namesIn lists the folder so that a leftover
 * temporary file shows up. The last part depends on the platform: attributes and device names on
 * Windows, links, permissions and a file that appears midway elsewhere.
 */
#include "output/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::withNuls;
using testing_support::writeFile;

// Folders are listed as well as files. directory_iterator gives no fixed order, so the names are
// sorted to let tests compare them with a literal list.
std::vector<std::string> namesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives back what writeFileSafely reports: std::nullopt when the bytes were written, otherwise the
// reason. The writer only refers to bytes, which outlives the call.
std::optional<std::string> save(const std::string& path, const std::string& bytes,
                                FileMode mode = FileMode::Binary) {
    return writeFileSafely(
        path, [&bytes](std::ostream& out) { out << bytes; }, mode);
}

TEST(SafeFile, ReplacesTheOldFileWithoutLeavingATemporaryOne) {
    TempDir dir;
    const std::string path = dir.file("c.cmp");
    EXPECT_EQ(save(path, "first"), std::nullopt);
    EXPECT_EQ(readFile(path), "first");
    // A neighbour that the later saves must leave alone; it also has to turn up in the final
    // listing.
    writeFile(dir.file("other"), "stays");
    // First longer, then much shorter: if the old file were overwritten in place without being
    // cut, the tail of the 14 bytes would follow the "3".
    EXPECT_EQ(save(path, "second, longer"), std::nullopt);
    EXPECT_EQ(save(path, "3"), std::nullopt);
    EXPECT_EQ(readFile(path), "3");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"c.cmp", "other"}));
}

// A path without its folder names a file of the current one, replaced as any other.
TEST(SafeFile, ReplacesAFileNamedWithoutItsFolder) {
    // The paths below are relative, so this has to exist before the first of them is used.
    testing_support::ScratchWorkingDirectory here;
    fs::create_directory("sub");
    for (const std::string& path : {std::string("out.cmp"), std::string("sub/out.cmp")}) {
        SCOPED_TRACE(path);
        writeFile(path, "old");
        EXPECT_EQ(save(path, "new"), std::nullopt);
        EXPECT_EQ(readFile(path), "new");
    }
}

TEST(SafeFile, BinaryModeWritesEveryByteAndTextModeThePlatformsLineEnds) {
    TempDir dir;
    // A std::string made from the bare literal would end at the \0, and the bytes after it, among
    // them \x1a, would go untested. The lone \r and the mix of \r\n and \n would show any
    // translation of line ends.
    const std::string bytes = withNuls("p0|a1|fone\r\ntwo\nthree\0\x1a|x\r||");
    EXPECT_EQ(save(dir.file("binary"), bytes), std::nullopt);
    EXPECT_EQ(readFile(dir.file("binary")), bytes);

    EXPECT_EQ(save(dir.file("text"), "a\nb\r\n", FileMode::Text), std::nullopt);
#if defined(_WIN32)
    // Each \n gains a \r whether or not one stands before it, so "b\r\n" becomes "b\r\r\n".
    EXPECT_EQ(readFile(dir.file("text")), "a\r\nb\r\r\n");
#else
    EXPECT_EQ(readFile(dir.file("text")), "a\nb\r\n");
#endif
}

// Of a file that was there the old one stays; of a new one nothing is left.
TEST(SafeFile, AFailedWriteKeepsTheOldFileOrLeavesNone) {
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "replacing" : "new");
        TempDir dir;
        const std::string path = dir.file("c.cmp");
        if (existed) writeFile(path, "old");
        // Reports failure through the stream's state alone, without throwing, after some bytes
        // have already gone out.
        const auto failing = [](std::ostream& out) {
            out << "partial";
            out.setstate(std::ios::badbit);
        };
        // Only the fact of a failure is checked here, not its wording.
        EXPECT_NE(writeFileSafely(path, failing), std::nullopt);
        // An exception from the writer must reach the caller as it is, not turned into a reason.
        EXPECT_THROW(writeFileSafely(path,
                                     [](std::ostream& out) {
                                         out << "partial";
                                         throw std::runtime_error("stopped");
                                     }),
                     std::runtime_error);
        if (existed) {
            EXPECT_EQ(readFile(path), "old");
        }
        // Both failed attempts used the same folder, so a temporary file left by either of them
        // would be listed here.
        EXPECT_EQ(namesIn(dir),
                  existed ? std::vector<std::string>{"c.cmp"} : std::vector<std::string>{});
    }
}

// Larger than any buffer on the way, so that it is written in several pieces.
TEST(SafeFile, WritesALargeFileWhole) {
    TempDir dir;
    std::string bytes;
    // Running numbers, with a line end after each multiple of 7, make the text differ from place
    // to place, so a lost, doubled or swapped piece is noticed.
    for (int i = 0; bytes.size() < 300000; ++i) bytes += std::to_string(i) + (i % 7 ? " " : "\n");
    EXPECT_EQ(writeFileSafely(dir.file("big"),
                              [&bytes](std::ostream& out) {
                                  // Three ways into the stream follow one another: 1000 bytes in
                                  // one block, the next 100000 as a string, and the rest from
                                  // 101000 on, at least 199000 bytes, one at a time. Their order
                                  // must survive.
                                  out.write(bytes.data(), 1000);
                                  out << bytes.substr(1000, 100000);
                                  for (char c : bytes.substr(101000)) out.put(c);
                              }),
              std::nullopt);
    EXPECT_EQ(readFile(dir.file("big")), bytes);
}

// Files of several MiB, which are handed to the disk a MiB at a time as they are written:
// each replacement leaves exactly the new bytes and nothing else in the folder.
TEST(SafeFile, ReplacesLargeFilesWhole) {
    TempDir dir;
    const std::string path = dir.file("big.pdf");
    // Whole and broken numbers of MiB, growing and then shrinking down to 10 bytes, so that a
    // replacement is tried in both directions.
    for (const std::size_t size : {std::size_t{5} << 20, (std::size_t{6} << 20) + 12345,
                                   std::size_t{4} << 20, std::size_t{10}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // The letters repeat after 26 bytes, which does not divide a MiB, so neighbouring MiB
        // pieces start at different letters and a swap would show. For size 10 the text begins
        // with 'k' (0 + 10) and then 'r' (7 + 10).
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + (i * 7 + size) % 26);
        EXPECT_EQ(save(path, bytes), std::nullopt);
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"big.pdf"});
    }
}

TEST(SafeFile, PathsThatCannotBeWrittenGiveTheReason) {
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    EXPECT_EQ(save(dir.file("folder"), "x"), "Is a directory");
    // The parent folder is not created on the way; the listing below would show it.
    EXPECT_EQ(save(dir.file("missing/c.cmp"), "x"), "No such file or directory");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder"}));
}

#if defined(_WIN32)

// The device name counts in either case, with an extension, a colon, a folder before it or a blank
// before the dot. Nothing may appear in the folder for the two names that lie in it.
TEST(SafeFile, DevicesAreWrittenInPlace) {
    TempDir dir;
    for (const std::string& device :
         {std::string("NUL"), std::string("nul.cmp"), std::string("NUL:"), dir.file("Nul.txt"),
          dir.file("nul .cmp")}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(save(device, "x"), std::nullopt);
    }
    EXPECT_TRUE(namesIn(dir).empty());
    // Names that only begin like a device are files.
    EXPECT_EQ(save(dir.file("nullish.cmp"), "x"), std::nullopt);
    EXPECT_EQ(save(dir.file("COM0"), "x"), std::nullopt);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"COM0", "nullish.cmp"}));
}

TEST(SafeFile, TheReplacedFileKeepsItsAttributesAndAReadOnlyOneIsKept) {
    TempDir dir;
    const std::string path = dir.file("c.cmp");
    writeFile(path, "old");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(save(path, "new"), std::nullopt);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    // This sets the whole attribute word, so the file is no longer hidden, only read-only.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(save(path, "newer"), "Permission denied");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"c.cmp"}));
    // Windows does not delete a read-only file, so the attribute comes off before the folder is
    // cleared away.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

#else

TEST(SafeFile, DevicesAreWrittenInPlace) {
    EXPECT_EQ(save("/dev/null", "x"), std::nullopt);
    // Replacing the path by a new file would have turned the device into a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A new file is written under its name only when whole: one that appeared there in the
// meantime is not replaced.
TEST(SafeFile, AFileThatAppearsWhileANewOneIsWrittenIsKept) {
    TempDir dir;
    const std::string path = dir.file("c.cmp");
    const auto result = writeFileSafely(path, [&path](std::ostream& out) {
        // The path was free when the call began. Creating the file inside the writer puts it there
        // after the start and before the new one takes its name.
        writeFile(path, "theirs");
        out << "mine";
    });
    EXPECT_EQ(result, "File exists");
    EXPECT_EQ(readFile(path), "theirs");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"c.cmp"}));
}

// Through a link the file it leads to is replaced and the link stays; a link that leads
// nowhere is replaced by the file.
TEST(SafeFile, LinksAreFollowedAndADanglingOneReplaced) {
    TempDir dir;
    fs::create_directory(dir.file("real"));
    writeFile(dir.file("real/c.cmp"), "old");
    // An unusual mode, so that finding it again below is not just the default for new files.
    ASSERT_EQ(::chmod(dir.file("real/c.cmp").c_str(), 0604), 0);
    fs::create_symlink(dir.file("real/c.cmp"), dir.file("link.cmp"));
    EXPECT_EQ(save(dir.file("link.cmp"), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.cmp")));
    EXPECT_EQ(readFile(dir.file("real/c.cmp")), "new");
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("real/c.cmp").c_str(), &info), 0);
    // st_mode also carries the file type; the mask leaves the permission and special bits.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"link.cmp", "real"}));

    fs::create_symlink(dir.file("nowhere"), dir.file("dangling.cmp"));
    EXPECT_EQ(save(dir.file("dangling.cmp"), "x"), std::nullopt);
    // is_symlink looks at the entry itself, so this tells a real file from a link whose target was
    // created.
    EXPECT_FALSE(fs::is_symlink(dir.file("dangling.cmp")));
    EXPECT_EQ(readFile(dir.file("dangling.cmp")), "x");
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

TEST(SafeFile, TheReplacedFileKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.file("c.cmp");
    writeFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(save(path, "new"), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The mode of a new file depends on the process-wide mask, so it is fixed for this save and
    // put back at once: 0666 without 022 gives 0644.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(save(dir.file("new.cmp"), "x"), std::nullopt);
    ::umask(mask);
    ASSERT_EQ(::stat(dir.file("new.cmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

#endif

}  // namespace
