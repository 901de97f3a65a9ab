/*
 * Gives tests scratch folders, whole-file reading and writing, and child processes whose output
 * can be compared. Both builds of runProgram pass data through files: the input text goes into a
 * TempDir, the child gets three files there as its standard streams, and after it has ended the
 * two output files are read back into a ProcessResult. With files instead of pipes, a child that
 * prints a lot does not block until the parent reads. The current directory belongs to the whole
 * process, and ScratchWorkingDirectory and the POSIX runProgram both change it, so neither suits
 * use from several threads at once.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace testing_support {

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() / ("velmora-test-" + std::to_string(random()));
        // The result is false when the folder already exists, so true means that this object made
        // it and may later delete it. A clash draws another number, up to 100 times; other errors
        // throw from here at once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // An exception leaving a destructor would end the test program, so a folder that cannot be
    // removed is left behind without a word.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ScratchWorkingDirectory::ScratchWorkingDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
}

// This body runs before dir_ is destroyed, so the process has left the folder by the time it is
// removed. Windows refuses to delete a directory that is still current.
ScratchWorkingDirectory::~ScratchWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string readFile(const std::string& path) {
    // Binary mode keeps CR LF pairs as they are on Windows; readTextFile relies on seeing them.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readTextFile(const std::string& path) {
    const std::string bytes = readFile(path);
#if defined(_WIN32)
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The CR of a pair is skipped and its LF is added on the next round, so "a\r\nb" becomes
        // "a\nb". A CR without an LF after it stays in the text.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        // The i == 0 test comes first so that bytes[i - 1] is not read before the start. A failed
        // expectation is recorded, but the loop goes on and the caller still gets the text.
        EXPECT_FALSE(bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            << path << ": a line feed without CR at " << i;
        text += bytes[i];
    }
    return text;
#else
    return bytes;
#endif
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A stream that failed to open ignores the output and stays failed, so this check covers the
    // opening as well.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string dataPath(const std::string& name) {
    return std::string(VELMORA_TEST_DATA) + "/" + name;
}

#if defined(_WIN32)

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted when it holds
// blanks or quotes, with the backslashes before a quote doubled.
std::string quoteArgument(const std::string& argument) {
    // An empty argument needs its quotes too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. One backslash before a
        // quote gives 1 * 2 + 1 = 3, two for the backslash and one to escape the quote; before
        // another character the count is unchanged.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled or they would
    // escape it.
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

// A file handle the child inherits as one of its standard handles.
class InheritedFile {
public:
    InheritedFile(const std::string& path, bool forWriting) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle_ =
            CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                        forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Throwing from the constructor means the destructor does not run, so CloseHandle does not
        // see the invalid handle.
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    }
    ~InheritedFile() { CloseHandle(handle_); }
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;

    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

int runAndWait(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDir, const std::string& inPath, const std::string& outPath,
               const std::string& errPath) {
    // The program's name goes first because the child reads the first word as argv[0].
    std::string commandLine = quoteArgument(program);
    for (const std::string& argument : arguments) commandLine += ' ' + quoteArgument(argument);
    const InheritedFile in(inPath, false);
    const InheritedFile out(outPath, true);
    const InheritedFile err(errPath, true);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // Without this flag the three handles below are ignored; the child also needs the TRUE for
    // handle inheritance in the CreateProcessA call.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.handle();
    startup.hStdOutput = out.handle();
    startup.hStdError = err.handle();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        workingDir.empty() ? nullptr : workingDir.c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + program);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Codes from 0xC0000000 up are the exceptions that ended a program, not exit statuses.
    return exitCode >= 0xC0000000u ? -1 : static_cast<int>(exitCode);
}

}  // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& stdinText, const std::string& workingDir) {
    TempDir scratch;
    const std::string inPath = scratch.file("stdin");
    const std::string outPath = scratch.file("stdout");
    const std::string errPath = scratch.file("stderr");
    // The input file must exist before the child starts, since it is opened and not created.
    writeFile(inPath, stdinText);
    ProcessResult result;
    result.status = runAndWait(program, arguments, workingDir, inPath, outPath, errPath);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

#else

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& stdinText, const std::string& workingDir) {
    TempDir scratch;
    const std::string inPath = scratch.file("stdin");
    const std::string outPath = scratch.file("stdout");
    const std::string errPath = scratch.file("stderr");
    writeFile(inPath, stdinText);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop: a later
    // insertion could move them.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The child inherits the current directory, so the parent moves to workingDir around the spawn
    // and then back. A relative program path is therefore looked up from workingDir.
    const std::string previous = std::filesystem::current_path().string();
    if (!workingDir.empty()) std::filesystem::current_path(workingDir);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (!workingDir.empty()) std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    // Checked after the directory is restored and the actions are freed, so a failed start leaves
    // neither behind.
    if (spawned != 0) throw std::runtime_error("cannot start " + program);

    int status = 0;
    // A signal can interrupt the wait and give a negative result, so the call is repeated.
    while (waitpid(pid, &status, 0) < 0) {
    }
    ProcessResult result;
    // The exit status has a meaning only after a normal exit; a child ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

#endif

ProcessResult runVelmora(const std::vector<std::string>& arguments, const std::string& stdinText,
                         const std::string& workingDir) {
    return runProgram(VELMORA_CLI_PATH, arguments, stdinText, workingDir);
}

}  // namespace testing_support
