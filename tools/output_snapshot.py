#!/usr/bin/env python3
"""Writes everything a velmora binary produces for a fixed set of collections into a folder.

Used to show that a change keeps every output byte for byte: run it with the binary before
and after the change and compare the two folders with `diff -r`.

    tools/output_snapshot.py BEFORE/velmora /tmp/before
    tools/output_snapshot.py build/src/velmora /tmp/after
    diff -r /tmp/before /tmp/after

The collections are the bundled example and seeded random ones holding every kind of
composition and every field, with figures that prove true, false, not round and in error.
"""

import os
import random
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

KORVIT = [
    "#7 <2 4 6 7 10 12 14>\n4 14\n7 12\n12\n7s\n7s 12\n7\n7 14\n14\n4 10\n10 14\n2s\n2s 14\n14\n10\n4",
    "#7\n1 13 (14)\n7 12 14s",
    "<17 19>\n19\n19\n17\n17\n17 19",
    "#7 ~e\n3s\n3s 4s\n4s 6s\n2s\n2s 6s",
    "#7 <7 14> 14 14 14",
    "#9 ~c\n2 4\n6s 8",
    "#7 ~t 3 5 7",
    "#7 43 99 zz",
    "#5 1 2 3",
]
MELDUN = [
    "#7 -5\n1 4 5 (5)\n2 3 5 (5)\n2 (5)\n2 3 5 (5)\n2 3 (5)\n3 (5)\n1 4 5 (5)\n2 3 5 (5)\n1 3 5 (5)\n1 5 (5)\n3 (5)\n3 (5)",
    "#6 ~o \"Plain Bob\" 'p:x16x16x16x16x16x12' 'b:.14' 's:.1234' -5\n1s 2s 3s 4s (5)\n1 3 4s 5 (5)\n1 3 4 (5)",
    "#6 ~o \"Cambridge Surprise\" 'p:x36x14x12x36x14x56x14x36x12x14x36x12' 'b:.14' 's:.1234'\n-5 <3 4 5>\n4 (5)\n4 (5)\n5 (5)",
    "#7 -5 1 (5) 1 (5) 1 5 (5) 3 5 (5)",
    "#8 ~o 'p:x18x18x18x18' 'b:.14' (7)",
    "#7 -5 (501)",
    "#7 -5 1 2 3 a b",
]
SIRIL = [
    "6 bells;\nprove 5 (&-1-1-1, +2)\n",
    "6 bells\nlead = &-1-1-1\nplain = lead, +2\nbob = lead, +4\nprove 3 (2 bob, plain)\n",
    "7 bells\nhunt = +3.1.7.1.7.1.7.1.7.1.7.1\nplain = hunt, +7.1\nbob = hunt, +3.1\nprove plain, 3 (bob, 2 plain), bob, plain\n",
    "6 bells\nlead = &-36-14-12-36-14-56, +2\nprove repeat (lead, { /123456/ : break })\n",
    "6 bells\nlead = &-1-1-1\nplain = lead, +2\nbob = lead, +4\nprove 3 (2 plain, bob)\n",
    "7 bells\nhunt = +3.1.7.1.7.1.7.1.7.1.7.1\nplain = hunt, +7.1\nprove 3 plain\n",
    "6 bells\nprove (&-1-1-1\n",
    "8 bells\nx = \"<\xe9 & >\", +x\nprove 2 x\n",
]
TEXTS = ["A composition kept as text:\nit is shown as it stands.\n", "", "<b>&amp;\xe9</b>"]
WORDS = ["Example", "A N", "Smith", "J\xe9r\xf4me", "O'Brien", "<tag>", "a & b", "  spaced  ",
         "Plain Bob", "Surprise", "Cambridge", "x\"y", "--dash--"]


def pick_text(rng):
    return rng.choice(WORDS) if rng.random() < 0.8 else ""


def record(rng, kind, serial):
    fields = ["p%d" % kind, "a%d" % serial]
    if kind == 3:
        fields.append("q" + rng.choice(["show", "missing prover", "show; echo x"]))
    length = rng.choice([0, 60, 720, 5040, -600, 1260])
    principle = rng.choice("SGOPCE")
    fields.append("t%d%s%d" % (length, principle, rng.choice([5, 6, 7, 8, 11, 12])))
    if rng.random() < 0.8:
        fields.append("c" + pick_text(rng))
    if rng.random() < 0.7:
        fields.append("g" + pick_text(rng))
    if rng.random() < 0.5:
        fields.append("i" + pick_text(rng))
    if rng.random() < 0.3:
        fields.append("n%d" % rng.randint(1, 99))
    if rng.random() < 0.3:
        fields.append("s" + pick_text(rng))
    figures = {0: KORVIT, 1: MELDUN, 2: SIRIL, 3: TEXTS, 4: TEXTS}[kind]
    fields.append("f" + rng.choice(figures))
    if rng.random() < 0.6:
        fields.append("m" + pick_text(rng))
    if rng.random() < 0.5:
        fields.append("d" + pick_text(rng))
    if rng.random() < 0.6:
        fields.append("x" + pick_text(rng))
    return "|".join(fields) + "||"


def collection(seed):
    rng = random.Random(seed)
    records = [record(rng, rng.randint(0, 4), n + 1) for n in range(rng.randint(1, 14))]
    return "".join(records)


def run(binary, args, out_dir, name, cwd):
    result = subprocess.run([binary] + args, cwd=cwd, capture_output=True, timeout=300)
    with open(os.path.join(out_dir, name + ".out"), "wb") as f:
        f.write(result.stdout)
    with open(os.path.join(out_dir, name + ".err"), "wb") as f:
        f.write(result.stderr)
    with open(os.path.join(out_dir, name + ".status"), "w") as f:
        f.write("%d\n" % result.returncode)


def snapshot(binary, collection_path, out_dir, work):
    # Paths relative to the working folder, so messages naming them match between runs.
    music = "music.txt"
    base = os.path.join("..", os.path.basename(out_dir), "")
    os.makedirs(out_dir)
    run(binary, ["list", collection_path], out_dir, "list", work)
    for form in ["text", "xml", "xhtml"]:
        run(binary, ["prove", collection_path, "--form", form], out_dir, "prove-" + form, work)
    run(binary, ["prove", collection_path, "--music", music], out_dir, "prove-music", work)
    run(binary, ["prove", collection_path, "--index", "2"], out_dir, "prove-index", work)
    for action in ["convert", "sort"]:
        target = base + action + ".cmp"
        run(binary, [action, collection_path, "--output", target], out_dir, action, work)
    target = base + "import.cmp"
    run(binary, ["import", collection_path, collection_path, "--output", target], out_dir,
        "import", work)
    for form in ["text", "xml", "xhtml", "pdf", "eps"]:
        target = base + "export." + form
        run(binary, ["export", collection_path, "--format", form, "--output", target,
                     "--music", music], out_dir, "export-" + form, work)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: output_snapshot.py VELMORA OUTPUT_FOLDER")
    binary = os.path.abspath(sys.argv[1])
    out = os.path.abspath(sys.argv[2])
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    # The Other compositions run the example prover script in the folder velmora runs in.
    work = os.path.join(out, "work")
    os.makedirs(work)
    for name in ["vmprove.sh", "music.txt", "collection.cmp"]:
        shutil.copy(os.path.join(REPO, "examples", name), work)
    collections = [("example", "collection.cmp")]
    for seed in range(1, 41):
        path = "random%02d.cmp" % seed
        with open(os.path.join(work, path), "wb") as f:
            f.write(collection(seed).encode("latin-1"))
        collections.append(("random%02d" % seed, path))
    for name, path in collections:
        snapshot(binary, path, os.path.join(out, name), work)
    for name in ["vmprove.in", "vmprove.out"]:
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))
    # The SIRIL command and the figures command on standard input.
    for n, script in enumerate(SIRIL):
        result = subprocess.run([binary, "siril"], input=script.encode("latin-1"),
                                capture_output=True, timeout=300)
        with open(os.path.join(out, "siril%02d.txt" % n), "wb") as f:
            f.write(result.stdout + b"\n--\n" + result.stderr + b"\n--%d\n" % result.returncode)
    for notation, cases in [("korvit", KORVIT), ("meldun", MELDUN), ("siril", SIRIL),
                            ("text", TEXTS)]:
        for n, figures in enumerate(cases):
            result = subprocess.run([binary, "figures", "--notation", notation],
                                    input=figures.encode("latin-1"), capture_output=True,
                                    timeout=300)
            with open(os.path.join(out, "figures-%s%02d.txt" % (notation, n)), "wb") as f:
                f.write(result.stdout + b"\n--\n" + result.stderr + b"\n--%d\n" % result.returncode)


if __name__ == "__main__":
    main()
