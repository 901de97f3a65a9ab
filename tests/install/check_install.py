#!/usr/bin/env python3
"""Installs a build into a fresh folder with `cmake --install` and checks what arrives:
every file in its place and nothing else, the desktop entry, MIME type and icons fitting
together and passing their validators, the manual pages, and the installed programs
running (velmora-gui's --version and --help without a display).

    check_install.py CMAKE BUILD_DIR SOURCE_DIR [--gui]
"""

import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def expected_files(source, gui):
    files = {"bin/velmora", "share/man/man1/velmora.1.gz",
             "share/bash-completion/completions/velmora",
             "share/doc/velmora/README.md", "share/doc/velmora/LICENSE",
             "share/doc/velmora/copyright", "share/doc/velmora/changelog.gz"}
    files |= {"share/doc/velmora/examples/" + name
              for name in os.listdir(os.path.join(source, "examples"))}
    if gui:
        files |= {"bin/velmora-gui", "share/man/man1/velmora-gui.1.gz",
                  "share/applications/velmora.desktop", "share/mime/packages/velmora.xml",
                  "share/icons/hicolor/scalable/apps/velmora.svg"}
        files |= {f"share/icons/hicolor/{s}x{s}/apps/velmora.png" for s in ICON_SIZES}
    return files


def installed_files(prefix):
    found = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    return found


def desktop_entry(path):
    entry = {}
    for line in open(path, encoding="utf-8"):
        if "=" in line and not line.startswith("#"):
            key, value = line.rstrip("\n").split("=", 1)
            entry[key] = value
    return entry


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def run(command, environment=None):
    return subprocess.run(command, capture_output=True, text=True, env=environment, check=False)


def main():
    cmake, build, source = sys.argv[1:4]
    gui = "--gui" in sys.argv[4:]
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-install-") as scratch:
        prefix = os.path.join(scratch, "usr")
        result = run([cmake, "--install", build, "--prefix", prefix])
        if result.returncode != 0:
            print(result.stdout + result.stderr, file=sys.stderr)
            return 1
        found = installed_files(prefix)
        wanted = expected_files(source, gui)
        for missing in sorted(wanted - found):
            problems.append(f"not installed: {missing}")
        for extra in sorted(found - wanted):
            problems.append(f"installed but not expected: {extra}")

        for page in ["velmora.1"] + (["velmora-gui.1"] if gui else []):
            packed = os.path.join(prefix, "share/man/man1", page + ".gz")
            if os.path.exists(packed):
                with gzip.open(packed, "rb") as unpacked:
                    if unpacked.read() != open(os.path.join(source, "data/man", page), "rb").read():
                        problems.append(f"{page}.gz does not hold data/man/{page}")

        velmora = os.path.join(prefix, "bin/velmora")
        example = os.path.join(prefix, "share/doc/velmora/examples/collection.cmp")
        listed = run([velmora, "list", example])
        if listed.returncode != 0 or not listed.stdout:
            problems.append(f"the installed velmora cannot list the installed example: {listed.stderr}")
        # The example holds false and not-round touches on purpose: check says so with 3.
        checked = run([velmora, "check", example])
        if checked.returncode != 3 or not checked.stdout.endswith(" not proved\n"):
            problems.append(f"velmora check of the installed example: status {checked.returncode}, "
                            f"{checked.stdout[-80:]!r} {checked.stderr}")

        completion = os.path.join(prefix, "share/bash-completion/completions/velmora")
        sourced = run(["bash", "--norc", "-c", f'source "{completion}" && complete -p velmora'])
        if "-F _velmora velmora" not in sourced.stdout:
            problems.append(f"the completion does not register itself: {sourced.stderr}")

        if gui:
            problems += check_desktop_files(prefix)
            # No display and no platform chosen: --version and --help must not need one.
            bare = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            program = os.path.join(prefix, "bin/velmora-gui")
            version = run([program, "--version"], bare)
            if version.returncode != 0 or version.stdout != "velmora-gui " + program_version(velmora) + "\n":
                problems.append(f"velmora-gui --version without a display: status "
                                f"{version.returncode}, {version.stdout!r} {version.stderr!r}")
            usage = run([program, "--help"], bare)
            if usage.returncode != 0 or "Usage:" not in usage.stdout:
                problems.append(f"velmora-gui --help without a display: status {usage.returncode}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def program_version(velmora):
    text = run([velmora, "--version"]).stdout  # "velmora is from Velmora version 1.0."
    return text.strip().rstrip(".").rsplit(" ", 1)[-1]


def check_desktop_files(prefix):
    problems = []
    desktop = os.path.join(prefix, "share/applications/velmora.desktop")
    mime = os.path.join(prefix, "share/mime/packages/velmora.xml")
    for tool, path in (("desktop-file-validate", desktop), ("xmllint", mime)):
        command = [tool, path] if tool != "xmllint" else [tool, "--noout", path]
        if shutil.which(tool) is None:
            problems.append(f"{tool} is not installed: run scripts/install-deps.sh")
            continue
        checked = run(command)
        if checked.returncode != 0 or checked.stdout or checked.stderr:
            problems.append(f"{tool} {os.path.basename(path)}: {checked.stdout}{checked.stderr}")
    entry = desktop_entry(desktop)
    if entry.get("Exec", "").split()[0] != "velmora-gui":
        problems.append("the desktop entry does not start velmora-gui")
    if entry.get("MimeType") != "application/x-velmora-collection;":
        problems.append("the desktop entry does not open collection files")
    mime_text = open(mime, encoding="utf-8").read()
    if ('type="application/x-velmora-collection"' not in mime_text
            or '<glob pattern="*.cmp"/>' not in mime_text):
        problems.append("the MIME file does not give *.cmp the collection type")
    icon = entry.get("Icon")
    for size in ICON_SIZES:
        path = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/{icon}.png")
        if os.path.exists(path) and png_size(path) != (size, size):
            problems.append(f"{path} is not a {size}x{size} PNG: {png_size(path)}")
    if not os.path.exists(os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{icon}.svg")):
        problems.append(f"the desktop entry's icon {icon} is not installed")
    return problems


if __name__ == "__main__":
    sys.exit(main())
