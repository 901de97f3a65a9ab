#include "extprove/prover_script.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include <cstdlib>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace prover_script {

namespace {

std::string reasonOf(int error) {
    return std::generic_category().message(error);
}

std::string helpLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

#if defined(_WIN32)

const char* const kScriptName = "vmprove.bat";

namespace {

// The command interpreter reads its whole command line again, and the batch file's %1 is
// pasted into its lines as text, so a program name holding one of these characters could
// make it run other commands. Such names are refused rather than passed on.
bool safeForCommandInterpreter(const std::string& program) {
    for (char c : program) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || std::strchr("&|<>^\"%!()", c) != nullptr) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> missingReason() {
    std::error_code ec;
    const auto status = std::filesystem::status(kScriptName, ec);
    if (!std::filesystem::exists(status)) return reasonOf(ENOENT);
    if (std::filesystem::is_directory(status)) return reasonOf(EISDIR);
    return std::nullopt;
}

namespace {

// The handles the script gets: an empty standard input, and standard output and error
// both going to this program's standard error (or nowhere, when there is none).
class ScriptHandles {
public:
    ScriptHandles() {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        input_ = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
        const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        if (error == nullptr || error == INVALID_HANDLE_VALUE ||
            !DuplicateHandle(GetCurrentProcess(), error, GetCurrentProcess(), &output_, 0, TRUE,
                             DUPLICATE_SAME_ACCESS))
            output_ = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr);
    }
    ~ScriptHandles() {
        for (HANDLE handle : {input_, output_})
            if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    ScriptHandles(const ScriptHandles&) = delete;
    ScriptHandles& operator=(const ScriptHandles&) = delete;

    HANDLE input() const { return input_; }
    HANDLE output() const { return output_; }

private:
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;
};

std::string reasonOfWindowsError(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return reasonOf(ENOENT);
    if (error == ERROR_ACCESS_DENIED) return reasonOf(EACCES);
    return std::system_category().message(static_cast<int>(error));
}

}  // namespace

Outcome run(const std::string& program) {
    Outcome outcome;
    if (!safeForCommandInterpreter(program)) {
        outcome.failure = "the program name holds characters that the command interpreter acts on";
        return outcome;
    }
    // Blanks, commas, semicolons and equals signs separate batch arguments: quoted, the
    // name stays the script's one first argument.
    std::string argument = program;
    if (argument.empty() || argument.find_first_of(" \t,;=") != std::string::npos)
        argument = '"' + argument + '"';
    const char* interpreter = std::getenv("COMSPEC");
    std::string interpreterPath = interpreter != nullptr && *interpreter != '\0' ? interpreter : "";
    if (interpreterPath.empty()) {
        char system[MAX_PATH];
        const UINT length = GetSystemDirectoryA(system, MAX_PATH);
        interpreterPath = std::string(system, length < MAX_PATH ? length : 0) + "\\cmd.exe";
    }
    // /d: no AutoRun commands from the registry; the script named with its folder, so
    // that only the one in the current folder runs.
    std::string commandLine = '"' + interpreterPath + "\" /d /c .\\" + kScriptName + ' ' + argument;

    ScriptHandles handles;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles.input();
    startup.hStdOutput = handles.output();
    startup.hStdError = handles.output();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(interpreterPath.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
        outcome.failure = reasonOfWindowsError(GetLastError());
        return outcome;
    }
    outcome.started = true;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    if (GetExitCodeProcess(process.hProcess, &exitCode))
        outcome.exitStatus = static_cast<int>(exitCode);
    else
        outcome.statusKnown = false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

std::string otherKindHelpText() {
    return helpLines(
        {"Other", "Runs an external program: writes the input data to file VMPROVE.IN, calls", "",
         "VMPROVE <program>", "", "then reads output from VMPROVE.OUT", "",
         "e.g. to run a prover PROVE.COM, VMPROVE.BAT contains", "",
         "if \"%1\" == \"prove\" goto prove", "echo Unknown prover: %1 > vmprove.out", "goto exit",
         ":prove", "prove < vmprove.in > vmprove.out", "goto exit", ":exit"});
}

#else

const char* const kScriptName = "vmprove.sh";

std::optional<std::string> missingReason() {
    struct stat info {};
    if (::stat(kScriptName, &info) != 0) return reasonOf(errno);
    if (S_ISDIR(info.st_mode)) return reasonOf(EISDIR);
    // The shell would wait for ever on a pipe that nothing writes to.
    if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
    // /bin/sh reads the script; it need not be executable.
    if (::access(kScriptName, R_OK) != 0) return reasonOf(errno);
    return std::nullopt;
}

namespace {

// Owns the spawn attributes and file actions for the length of one spawn.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attributes() { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

Outcome run(const std::string& program) {
    Outcome outcome;
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(setup.actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (::fcntl(STDERR_FILENO, F_GETFD) != -1)
        posix_spawn_file_actions_adddup2(setup.actions(), STDERR_FILENO, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(setup.actions(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    // A desktop program may ignore SIGPIPE or block signals; the script gets the defaults
    // that shell pipelines expect.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(setup.attributes(), &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(setup.attributes(), &none);
    posix_spawnattr_setflags(setup.attributes(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string shell = "/bin/sh";
    std::string script = kScriptName;
    std::string argument = program;
    char* const argv[] = {shell.data(), script.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, shell.c_str(), setup.actions(), setup.attributes(), argv, environ);
    if (spawned != 0) {
        outcome.failure = reasonOf(spawned);
        return outcome;
    }
    outcome.started = true;

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno == EINTR) continue;
        // Someone else reaped it (SIGCHLD ignored): it has ended, how is not known.
        outcome.statusKnown = false;
        return outcome;
    }
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

std::string otherKindHelpText() {
    return helpLines({"Other",
                      "Runs an external program: writes the input data to file vmprove.in, calls",
                      "", "/bin/sh vmprove.sh <program>", "",
                      "in the current folder, then reads output from vmprove.out", "",
                      "e.g. to run a prover called prove, vmprove.sh contains", "",
                      "case \"$1\" in", "prove) prove < vmprove.in > vmprove.out ;;",
                      "*) echo \"Unknown prover: $1\" > vmprove.out ;;", "esac"});
}

#endif

std::string endingNote(const Outcome& outcome) {
    if (!outcome.started || !outcome.statusKnown) return {};
    if (outcome.signal != 0) return " (ended by signal " + std::to_string(outcome.signal) + ")";
    if (outcome.exitStatus != 0) return " (exit status " + std::to_string(outcome.exitStatus) + ")";
    return {};
}

}  // namespace prover_script
