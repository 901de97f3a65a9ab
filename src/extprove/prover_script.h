#pragma once

#include <optional>
#include <string>

// The user's own prover script, found in the current directory: vmprove.sh, run by
// /bin/sh, on Linux and macOS; vmprove.bat, run by the command interpreter, on Windows.
// Velmora knows nothing of the provers themselves; the script chooses one by the
// composition's program name, reads the figures from vmprove.in and leaves what the
// prover says in vmprove.out.
namespace prover_script {

extern const char* const kScriptName;
inline constexpr const char* kInputName = "vmprove.in";
inline constexpr const char* kOutputName = "vmprove.out";

// How one run of the script went.
struct Outcome {
    bool started = false;
    std::string failure;  // why it could not be started
    int exitStatus = 0;   // when started and it exited
    int signal = 0;       // when started and a signal ended it
    bool statusKnown = true;
};

// Why the script cannot be run (it is missing or unreadable), or nullopt when it can.
std::optional<std::string> missingReason();

// Runs the script with the program name as its one argument and waits until it ends,
// however long that takes. The name is handed over as one element of the argument
// vector and is never read by a shell as a command line, so whatever it holds (blanks,
// quotes, semicolons) the only thing that runs is the user's own script. On Windows the
// command interpreter does read it: a name holding a character that the interpreter
// acts on is refused (the outcome is not started), and one holding blanks, commas,
// semicolons or equals signs is handed over in double quotes. The script's
// standard input is empty and its standard output goes to standard error, so it can
// neither wait for a terminal nor mix its chatter into the program's own output.
Outcome run(const std::string& program);

// " (exit status 3)", " (ended by signal 9)", or "" for a run that ended well.
std::string endingNote(const Outcome& outcome);

// The Command Summary text of the Other kind: how the script is called on this platform,
// with a small example. Lines joined by "\r\n", the last one ended too.
std::string otherKindHelpText();

}  // namespace prover_script
