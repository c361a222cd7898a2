"""What the layer check refuses: small source trees, each with the lines it must print."""
import os
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from check_layers import below, layer_table, link_mismatches, violations  # noqa: E402

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]

# A clean tree: engine/ includes base/ and manifest/ and links both.
CLEAN = {
    "base/path.h": "#pragma once\n",
    "base/CMakeLists.txt": "add_library(zk_base STATIC path.cpp)\ntarget_link_libraries(zk_base PUBLIC zk_flags)\n",
    "manifest/record.h": '#include "base/path.h"\n',
    "manifest/CMakeLists.txt": "target_link_libraries(zk_manifest PUBLIC zk_base)\n",
    "engine/payload.cpp": '#include "base/path.h"\n#include "manifest/record.h"\n#include "engine/payload.h"\n',
    "engine/CMakeLists.txt": "target_link_libraries(zk_engine PUBLIC zk_manifest zk_base advapi32)\n",
}

# name, files changed or added over CLEAN, the lines the check prints (their ends).
CASES = [
    ("clean", {}, []),
    ("include without a link",
     {"engine/CMakeLists.txt": "target_link_libraries(zk_engine PUBLIC zk_manifest)\n"},
     ["engine/payload.cpp:1: engine/ includes base/ but zk_engine does not link zk_base"]),
    ("link without a use",
     {"engine/payload.cpp": '#include "manifest/record.h"\n'},
     ["engine/CMakeLists.txt: zk_engine links zk_base but no file in engine/ includes base/"]),
    ("no CMakeLists at all",
     {"engine/CMakeLists.txt": None},
     ["engine/payload.cpp:1: engine/ includes base/ but zk_engine does not link zk_base",
      "engine/payload.cpp:2: engine/ includes manifest/ but zk_engine does not link zk_manifest"]),
    ("links spread over lines, a generator expression, comments",
     {"engine/CMakeLists.txt": "add_library(zk_engine STATIC payload.cpp)\n"
                               "target_link_libraries(zk_engine\n"
                               "    PUBLIC\n"
                               "        zk_manifest   # the record\n"
                               "        $<$<BOOL:${ZK_TESTS}>:zk_base>\n"
                               "    PRIVATE advapi32)\n"},
     []),
    ("the links of another target do not count",
     {"engine/CMakeLists.txt": "target_link_libraries(zk_engine PUBLIC zk_manifest)\n"
                               "target_link_libraries(engine_tool PRIVATE zk_engine zk_base)\n"},
     ["engine/payload.cpp:1: engine/ includes base/ but zk_engine does not link zk_base"]),
    ("a link in a comment does not count",
     {"engine/CMakeLists.txt": "target_link_libraries(zk_engine PUBLIC zk_manifest) # zk_base\n"
                               "# target_link_libraries(zk_engine PUBLIC zk_base)\n"},
     ["engine/payload.cpp:1: engine/ includes base/ but zk_engine does not link zk_base"]),
    ("links in several calls add up",
     {"engine/CMakeLists.txt": "target_link_libraries(zk_engine PUBLIC zk_manifest)\n"
                               "target_link_libraries(zk_engine PRIVATE zk_base)\n"},
     []),
    ("a link to a layer above is still a link without a use",
     {"engine/CMakeLists.txt": "target_link_libraries(zk_engine PUBLIC zk_manifest zk_base zk_pages)\n"},
     ["engine/CMakeLists.txt: zk_engine links zk_pages but no file in engine/ includes pages/"]),
    ("an include from above is refused by the layers too",
     {"base/path.h": '#include "engine/payload.h"\n'},
     ["base/path.h:1: base/ may not include engine/",
      "base/path.h:1: base/ includes engine/ but zk_base does not link zk_engine"]),
]


class CheckLayers(unittest.TestCase):
    def tree(self, change):
        root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        for name, text in {**CLEAN, **change}.items():
            if text is not None:
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
        return root

    def test_cases(self):
        for name, change, expected in CASES:
            with self.subTest(name):
                root = self.tree(change)
                found = [line.replace(os.sep, "/") for line in list(violations(root)) + list(link_mismatches(root))]
                self.assertEqual(found, expected)

    def test_the_rule_reaches_down_and_never_round(self):
        # A folder may use what it builds on and everything those may use; siblings stay apart.
        uses = {"base": (), "winfx": ("base",), "manifest": ("base",), "skin": ("winfx",),
                "pages": ("skin", "manifest")}
        self.assertEqual(below(uses), {"base": set(), "winfx": {"base"}, "manifest": {"base"},
                                       "skin": {"winfx", "base"}, "pages": {"skin", "winfx", "base", "manifest"}})
        self.assertEqual(layer_table(uses), ["3 pages/ may use base/ manifest/ skin/ winfx/",
                                             "2 skin/ may use base/ winfx/", "1 manifest/ may use base/",
                                             "1 winfx/ may use base/", "0 base/ may use nothing"])
        for uses in ({"base": ("base",)}, {"base": ("skin",), "winfx": ("base",), "skin": ("winfx",)}):
            with self.subTest(uses=uses), self.assertRaisesRegex(ValueError, "the layers go round"):
                below(uses)

    def test_this_repository_is_clean(self):
        self.assertEqual(list(violations(REPOSITORY)) + list(link_mismatches(REPOSITORY)), [])


if __name__ == "__main__":
    unittest.main()
