#!/usr/bin/env python3
"""Fails when the manual page misses a command or an option that the program's --help
shows, documents a command that is gone, or gives another version.

    check_man_page.py velmora VELMORA velmora.1
    check_man_page.py velmora-gui VELMORA_GUI velmora-gui.1
"""

import re
import sys

import program_options


def text_of(roff):
    """The man page's words with the font changes and escapes taken out."""
    text = re.sub(r"\\f[BIRP]|\\f\(..|\\&|\\%", "", roff)
    return text.replace("\\-", "-").replace("\\e", "\\")


def sections(text, command):
    """The text under .SS headings that begin "velmora COMMAND", up to the next heading."""
    found = []
    for match in re.finditer(r'^\.SS "?velmora (\S+)[^\n]*\n(.*?)(?=^\.S[SH]|\Z)', text,
                             re.M | re.S):
        if match.group(1) == command:
            found.append(match.group(0))
    return "\n".join(found)


def mentions(text, option):
    return re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text) is not None


def check_velmora(program, page):
    text = text_of(page)
    problems = []
    commands = program_options.commands(program)
    for command in commands:
        section = sections(text, command)
        if not section:
            problems.append(f'no ".SS velmora {command} ..." section for the {command} command')
            continue
        options = program_options.command_options(program, command)
        for option in options.long + options.short:
            if not mentions(section, option):
                problems.append(f"velmora {command} {option} is not described under its command")
    documented = set(re.findall(r'^\.SS "?velmora (\S+)', text, re.M))
    for gone in sorted(documented - set(commands)):
        problems.append(f"the page describes a command velmora does not have: {gone}")
    options_section = re.search(r"^\.SH OPTIONS\n(.*?)(?=^\.SH|\Z)", text, re.M | re.S)
    for option in program_options.top_level_options(program):
        if not options_section or not mentions(options_section.group(1), option):
            problems.append(f"velmora {option} is not described under OPTIONS")
    return problems


def check_gui(program, page):
    text = text_of(page)
    options = program_options.Options(program_options.run(program, "--help"))
    return [f"velmora-gui {option} is not described"
            for option in options.long + options.short if not mentions(text, option)]


def main():
    kind, program, page_path = sys.argv[1:4]
    page = open(page_path, encoding="utf-8").read()
    problems = check_velmora(program, page) if kind == "velmora" else check_gui(program, page)
    heading = re.search(r'^\.TH \S+ 1 "[^"]*" "Velmora ([\d.]+)"', page, re.M)
    expected = program_options.version(program)
    if not heading or heading.group(1) != expected:
        problems.append(f'the .TH line must name "Velmora {expected}", the version the '
                        f'program gives')
    for problem in problems:
        print(f"{page_path}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
