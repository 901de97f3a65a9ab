#!/usr/bin/env python3
"""Tests of check_layers.py on small trees of sources made for each case."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leaves no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class CheckLayers(unittest.TestCase):
    def tree(self, files):
        """A src/ folder holding the files (path: text); returns its path."""
        root = tempfile.TemporaryDirectory()
        self.addCleanup(root.cleanup)
        src = os.path.join(root.name, "src")
        for path, text in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        return src

    def problems(self, files):
        return check_layers.check(self.tree(files))[0]

    def test_downward_includes_and_other_headers_pass(self):
        files = {
            "ringing/row.h": "#pragma once\n",
            "model/comp.h": '#include "ringing/row.h"\n#include <string>\n',
            "model/comp.cpp": '#include "model/comp.h"\n#include "comp.h"\n',
            "touch/prover.cpp": '#include "model/comp.h"\n#include "output/stream.h"\n',
            "output/stream.h": "#include <ostream>\n",
            "ui/view.cpp": '#include <QWidget>\n#include "view.moc"\n#include "touch/x.h"\n',
        }
        self.assertEqual(self.problems(files), [])

    def test_an_include_of_a_higher_layer_names_the_file_and_the_include(self):
        problems = self.problems({
            "model/comp.h": "#pragma once\n",
            "model/doc.cpp": '#include "model/comp.h"\n  #  include "collection/doc.h"\n',
            "collection/doc.h": "#pragma once\n",
        })
        self.assertEqual(problems, [
            'src/model/doc.cpp:2: includes "collection/doc.h": model (layer 1) may not '
            "include collection (layer 4), a layer above it"])

    def test_folders_of_one_layer_do_not_include_each_other(self):
        problems = self.problems({
            "touch/markup.h": "#pragma once\n",
            "siril/comp.cpp": "#include <touch/markup.h>\n",
        })
        self.assertEqual(problems, [
            "src/siril/comp.cpp:1: includes <touch/markup.h>: siril (layer 3) may not "
            "include touch (layer 3): folders of one layer do not include each other"])

    def test_folders_that_include_each_other_are_named(self):
        problems = self.problems({
            "model/comp.cpp": '#include "output/stream.h"\n',
            "output/stream.h": '#include "model/comp.h"\n',
            "model/comp.h": "#pragma once\n",
        })
        self.assertIn("folders model and output include each other", problems)
        self.assertIn("a loop of includes runs through the folders model, output", problems)
        self.assertIn('src/model/comp.cpp:1: includes "output/stream.h": model (layer 1) may '
                      "not include output (layer 2), a layer above it", problems)

    def test_relative_includes_count_by_the_folder_they_reach(self):
        problems = self.problems({
            "output/stream.h": "#pragma once\n",
            "ringing/row.cpp": '#include "../output/stream.h"\n',
        })
        self.assertEqual(len(problems), 1)
        self.assertIn("ringing (layer 0) may not include output (layer 2)", problems[0])

    def test_a_folder_without_a_layer_is_refused(self):
        problems = self.problems({
            "plugins/extra.cpp": '#include "model/comp.h"\n',
            "model/comp.h": '#include "plugins/extra.h"\n',
            "plugins/extra.h": "#pragma once\n",
        })
        self.assertEqual(len(problems), 2)
        self.assertIn('src/model/comp.h:1: includes "plugins/extra.h": plugins/ has no layer',
                      problems)
        self.assertTrue(any(p.startswith("src/plugins/: a folder without a layer")
                            for p in problems))

    def test_the_program_reports_and_fails(self):
        src = self.tree({"ringing/row.cpp": '#include "ui/window.h"\n'})
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = check_layers.main([src])
        self.assertEqual(status, 1)
        self.assertIn('src/ringing/row.cpp:1: includes "ui/window.h"', out.getvalue())
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(check_layers.main([self.tree({"ringing/row.cpp": ""})]), 0)


if __name__ == "__main__":
    unittest.main()
