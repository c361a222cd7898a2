"""What the include-order check reports: small source files, each with whether it is out of order."""
import os
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from check_includes import unsorted  # noqa: E402

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]

# name, the file's text, whether the check reports it.
CASES = [
    ("sorted", '#include "base/a.h"\n#include "base/b.h"\n', False),
    ("two swapped (the control)", '#include "base/b.h"\n#include "base/a.h"\n', True),
    ("<windows.h> before the other Windows headers", "#include <windows.h>\n#include <objidl.h>\n", False),
    ("another Windows header before <windows.h>", "#include <objidl.h>\n#include <windows.h>\n", True),
    ("blocks sorted each on its own",
     '#include <string>\n\n#include "base/b.h"\n\n#include "base/a.h"\n', False),
    ("only the includes count", '#include "base/a.h"\n\nint  f( ) {return 1;}\n', False),
    ("no includes", "int x;\n", False),
]


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for name, text, reported in CASES:
            with self.subTest(name):
                root = pathlib.Path(tempfile.mkdtemp())
                self.addCleanup(shutil.rmtree, root)
                shutil.copy(REPOSITORY / ".clang-format", root / ".clang-format")
                (root / "base").mkdir()
                (root / "base" / "c.cpp").write_text(text, encoding="utf-8")
                self.assertEqual(unsorted(root), [pathlib.Path("base/c.cpp")] if reported else [])

    def test_this_repository_is_sorted(self):
        self.assertEqual(unsorted(REPOSITORY), [])


if __name__ == "__main__":
    unittest.main()
