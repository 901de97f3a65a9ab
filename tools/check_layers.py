#!/usr/bin/env python3
"""Checks that the folders of src/ include each other only downwards, layer by layer.

    tools/check_layers.py [SRC_DIR]

A source file may include headers of its own folder and of folders on lower layers; two
folders on one layer never include each other, so no two folders can include each other.
Every folder of SRC_DIR (default: the src/ beside this script) needs a layer in LAYERS.
Prints each offending file and include and exits with status 1 when any is found.
"""

import os
import re
import sys

# The one table of layers, from the ground up. ARCHITECTURE.md describes it.
LAYERS = {
    "threads": 0,  # worker threads with deep stacks
    "ringing": 0,  # bells, rows, changes, place notation, music patterns
    "model": 1,  # the composition record
    "output": 2,  # streams, escaping, markup, the collection writers
    "touch": 3,  # the provers, which derive from the record
    "siril": 3,
    "extprove": 3,
    "collection": 4,  # the document, the factory, the collection commands
    "cli": 5,  # the front ends
    "ui": 5,
}

TABLE = "tools/check_layers.py"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path, src_dir):
    """The folder of src_dir that path lies in, or None outside src_dir."""
    relative = os.path.relpath(os.path.realpath(path), os.path.realpath(src_dir))
    parts = relative.split(os.sep)
    if parts[0] == os.pardir or len(parts) < 2:
        return None
    return parts[0]


def included_folder(source, bracket, name, src_dir):
    """The folder of src_dir whose header the include names, or None for other headers.

    Resolved as the compiler does with src/ as the include directory: beside the
    including file for quotes, then from src/. A path that names a folder of the table
    counts even when no such header exists."""
    candidates = [os.path.join(src_dir, name)]
    if bracket == '"':
        candidates.insert(0, os.path.join(os.path.dirname(source), name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return folder_of(candidate, src_dir)
    first = name.split("/")[0]
    return first if first in LAYERS and "/" in name else None


def shown(path, src_dir):
    """The path as the repository names it: from the folder that holds src_dir."""
    return os.path.relpath(path, os.path.dirname(os.path.abspath(src_dir)))


def describe(folder):
    return "%s (layer %d)" % (folder, LAYERS[folder])


def include_violation(source_folder, target_folder):
    if LAYERS[target_folder] > LAYERS[source_folder]:
        return "%s may not include %s, a layer above it" % (
            describe(source_folder), describe(target_folder))
    if LAYERS[target_folder] == LAYERS[source_folder]:
        return "%s may not include %s: folders of one layer do not include each other" % (
            describe(source_folder), describe(target_folder))
    return None


def folder_cycles(edges):
    """The groups of two or more folders that include each other, around a loop."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    groups = []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return sorted(groups)


def check(src_dir):
    """Every violation under src_dir, one line each, and the number of files read."""
    problems = []
    edges = {}
    files = 0
    for folder in sorted(os.listdir(src_dir)):
        folder_path = os.path.join(src_dir, folder)
        if not os.path.isdir(folder_path):
            continue
        sources = []
        for root, _, names in os.walk(folder_path):
            sources += [os.path.join(root, n) for n in names if n.endswith(SOURCE_SUFFIXES)]
        if not sources:
            continue
        if folder not in LAYERS:
            problems.append("%s/: a folder without a layer; give it one in LAYERS of %s" % (
                shown(folder_path, src_dir), TABLE))
            continue
        for source in sorted(sources):
            files += 1
            with open(source, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    bracket, name = match.groups()
                    target = included_folder(source, bracket, name, src_dir)
                    if target is None or target == folder:
                        continue
                    where = "%s:%d: includes %s%s%s" % (
                        shown(source, src_dir), number, bracket, name,
                        ">" if bracket == "<" else '"')
                    if target not in LAYERS:
                        problems.append("%s: %s/ has no layer" % (where, target))
                        continue
                    edges.setdefault(folder, set()).add(target)
                    reason = include_violation(folder, target)
                    if reason:
                        problems.append("%s: %s" % (where, reason))
    for first in sorted(edges):
        for second in sorted(edges[first]):
            if first < second and first in edges.get(second, ()):
                problems.append("folders %s and %s include each other" % (first, second))
    for group in folder_cycles(edges):
        problems.append("a loop of includes runs through the folders %s" % ", ".join(group))
    return problems, files


def main(arguments):
    here = os.path.dirname(os.path.abspath(__file__))
    src_dir = arguments[0] if arguments else os.path.join(here, os.pardir, "src")
    if not os.path.isdir(src_dir):
        print("check_layers: no folder %s" % src_dir, file=sys.stderr)
        return 2
    problems, files = check(src_dir)
    for problem in problems:
        print(problem)
    if problems:
        print("check_layers: %d problem(s) in %d files; the layers are in LAYERS of %s" % (
            len(problems), files, TABLE))
        return 1
    print("check_layers: %d files keep to the layers" % files)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
