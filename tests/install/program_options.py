"""What the velmora program says about its commands and options, read from its --help
texts, so that the checks of the manual page and of the completion follow the program."""

import re
import subprocess

# "  -i, --index=N   ...", "  --dtd-site=URL  ...", "  -P, --prove[=SYMBOL] ...", "  -h, --help ..."
OPTION_LINE = re.compile(r"^  (?:-(?P<short>\S)(?:, |\s))?(?:--(?P<long>[A-Za-z0-9][\w-]*))?")
# "--form text|xml|xhtml" in a usage line: an option that takes one of these words.
CHOICES = re.compile(r"--([\w-]+)[ =]([a-z][\w-]*(?:\|[a-z][\w-]*)+)")


def run(program, *arguments):
    result = subprocess.run([program, *arguments], capture_output=True, text=True,
                            encoding="latin-1", check=False)
    if result.returncode != 0:
        raise SystemExit(f"{program} {' '.join(arguments)} ended with {result.returncode}: "
                         f"{result.stderr}")
    return result.stdout


def commands(velmora):
    """The commands that `velmora --help` lists, in its order."""
    text = run(velmora, "--help")
    listing = text.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in listing.splitlines() if line.strip()]


class Options:
    def __init__(self, help_text):
        self.long = []    # "--index"
        self.short = []   # "-i"
        for line in help_text.splitlines():
            match = OPTION_LINE.match(line)
            if not match:
                continue
            if match.group("short"):
                self.short.append("-" + match.group("short"))
            if match.group("long"):
                self.long.append("--" + match.group("long"))
        usage = "\n".join(l for l in help_text.splitlines() if l.startswith(("Usage:", "  or:")))
        self.choices = {"--" + name: words.split("|") for name, words in CHOICES.findall(usage)}


def command_options(velmora, command):
    return Options(run(velmora, command, "--help"))


def top_level_options(velmora):
    """--help and --version, from the usage lines of `velmora --help`."""
    usage = [l for l in run(velmora, "--help").splitlines() if l.lstrip().startswith(("Usage:", "or:"))]
    return sorted(set(re.findall(r"--[a-z][\w-]*", "\n".join(usage))))


def version(program):
    return re.search(r"\d+(?:\.\d+)+", run(program, "--version")).group(0)
