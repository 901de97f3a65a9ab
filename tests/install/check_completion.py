#!/usr/bin/env python3
"""Fails when the bash completion of velmora does not offer exactly the commands and the
long options that the program's --help texts show, or not the words of an option that
the usage line writes as --option a|b|c.

    check_completion.py VELMORA COMPLETION_SCRIPT
"""

import shlex
import subprocess
import sys

import program_options


def complete(script, words):
    """What the completion offers for the last of the words, as bash would ask for it."""
    line = " ".join(shlex.quote(w) for w in words)
    program = (f"source {shlex.quote(script)}\n"
               f"COMP_WORDS=({line})\n"
               f"COMP_CWORD={len(words) - 1}\n"
               f"COMP_LINE={shlex.quote(' '.join(words))}\n"
               f"COMP_POINT=${{#COMP_LINE}}\n"
               "_velmora velmora \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
               "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", program],
                            capture_output=True, text=True, check=True)
    return sorted(word for word in result.stdout.splitlines() if word)


def main():
    velmora, script = sys.argv[1:3]
    problems = []

    def expect(words, wanted, what):
        offered = complete(script, words)
        if offered != sorted(wanted):
            problems.append(f"{what}: the completion offers {offered}, --help shows {sorted(wanted)}")

    commands = program_options.commands(velmora)
    expect(["velmora", ""], commands + program_options.top_level_options(velmora),
           "velmora's commands")
    for command in commands:
        options = program_options.command_options(velmora, command)
        expect(["velmora", command, "--"], options.long, f"the options of velmora {command}")
        for option, words in options.choices.items():
            expect(["velmora", command, option, ""], words, f"velmora {command} {option}")
            expect(["velmora", command, option, "=", ""], words, f"velmora {command} {option}=")
    for problem in problems:
        print(f"{script}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
