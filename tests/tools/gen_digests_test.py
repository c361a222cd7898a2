"""The digest generator: known digests of a table of resources, and what fails the build.

The expected digests were taken with xxHash's own C implementation (the header
the installer compiles), not with the Python module the generator uses, so a
row that passes shows both sides agree.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
GENERATOR = os.path.join(TOOLS, "gen_digests.py")


def icon_file(images):
    """An icon file of 16x16 and 32x32 images, entries first, images after them."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, data in zip((16, 32), images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(images)


PATTERN = bytes((i * 31 + 7) & 255 for i in range(300000))

# (resource line type, id, file content, bytes covered, XXH3-64 from the C implementation)
KNOWN = [
    ("IZK", 5000, b"", 0, 0x2d06800538d394c2),
    ("IZK", 5001, b"abc", 3, 0x78af5f94892f3950),
    ("EXE", 3001, PATTERN, 300000, 0xe60b7efae23d661d),
    ("PNG", 201, b"abc", 3, 0x78af5f94892f3950),
    # The group header, each entry without its file offset, then the images.
    ("ICON", 128, icon_file([b"ABCD", b"xyz"]), 37, 0xf1d15349d56c4da7),
]
KIND = {"IZK": "Payload", "EXE": "ReportTool", "PNG": "SkinImage", "ICON": "Icon"}


class DigestGenerator(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def file(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def run_generator(self, lines):
        rc = os.path.join(self.folder, "installer.rc")
        with open(rc, "w", encoding="ascii") as f:
            f.write("// Generated\n#include <windows.h>\n#include \"installer_base.rc\"\n\n" + "\n".join(lines) + "\n")
        out = os.path.join(self.folder, "out", "resource_digests.cpp")
        done = subprocess.run([sys.executable, GENERATOR, "--rc", rc, "--out", out], capture_output=True, text=True)
        source = open(out, encoding="ascii").read() if done.returncode == 0 else None
        return done, source

    def test_known_digests(self):
        lines = [f'{rid} {kind} "{self.file(f"r{rid}", data)}"' for kind, rid, data, _, _ in KNOWN]
        done, source = self.run_generator(lines)
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = re.findall(r"\{ResourceKind::(\w+), (\d+), (\d+)u, 0x([0-9a-f]{16})ull\}", source)
        self.assertEqual(rows, [(KIND[kind], str(rid), str(size), f"{value:016x}")
                                for kind, rid, _, size, value in KNOWN])

    def test_what_fails_the_build(self):
        good = f'201 PNG "{self.file("good.png", b"abc")}"'
        cases = {
            "a file that is not there": f'5000 IZK "{os.path.join(self.folder, "missing.bin")}"',
            "a folder in a file's place": f'5000 IZK "{self.folder}"',
            "a resource type the table does not know": f'7 RCDATA "{self.file("data.bin", b"x")}"',
            "an icon whose image lies past its end": '128 ICON "%s"' % self.file(
                "short.ico", icon_file([b"ABCD", b"xyz"])[:-1]),
            "an icon file that is no icon": f'128 ICON "{self.file("not.ico", b"abc")}"',
        }
        for what, line in cases.items():
            with self.subTest(what):
                done, source = self.run_generator([good, line])
                self.assertNotEqual(done.returncode, 0)
                self.assertIsNone(source)
                self.assertIn("gen_digests:", done.stderr)
        # The same run builds without the bad line: the refusals above are the line's.
        done, _ = self.run_generator([good])
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
