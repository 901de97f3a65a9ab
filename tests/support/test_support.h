#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A fresh temporary folder that is the current directory for the object's lifetime; the
// previous current directory comes back at the end.
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory();
    ~ScratchWorkingDirectory();
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string withNuls(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::string readFile(const std::string& path);
// A file written in text mode, with the line ends of the text: on Windows, where every
// line feed is written as CR LF, it fails the test for a bare line feed and gives the
// contents with each CR LF read back as a line feed.
std::string readTextFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// A fixture under tests/data.
std::string dataPath(const std::string& name);

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the built velmora program with the arguments (not including the program name),
// feeding stdinText on its standard input, in workingDir if given.
ProcessResult runVelmora(const std::vector<std::string>& arguments,
                         const std::string& stdinText = {}, const std::string& workingDir = {});

// Runs any program (found by path) the same way.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& stdinText = {}, const std::string& workingDir = {});

}  // namespace testing_support
