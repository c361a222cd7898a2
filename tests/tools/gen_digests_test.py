"""The digest generator: known digests of a table of resources, a row for each
payload row without content, and what fails the build.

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
EDITIONS = os.path.join(TOOLS, "..", "editions")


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

# (script line: type, id, file content), then the table's rows it gives:
# (type, word, id, carried, bytes covered, XXH3-64 from the C implementation).
LINES = [
    ("IZK", 5000, b""),
    ("IZK", 5001, b"abc"),
    ("EXE", 3001, PATTERN),
    ("PNG", 201, b"abc"),
    ("ICON", 128, icon_file([b"ABCD", b"xyz"])),
]
ROWS = [
    ('L"IZK"', "payload", 5000, "true", 0, 0x2d06800538d394c2),
    ('L"IZK"', "payload", 5001, "true", 3, 0x78af5f94892f3950),
    ('L"EXE"', "report-tool", 3001, "true", 300000, 0xe60b7efae23d661d),
    ('L"PNG"', "skin-image", 201, "true", 3, 0x78af5f94892f3950),
    # The group as the resource compiler makes it: the header, each entry's
    # first 12 bytes and its image's resource id; then each image.
    ("MAKEINTRESOURCEW(14)", "icon", 128, "true", 34, 0x089b59e88ac0638e),
    ("MAKEINTRESOURCEW(3)", "icon-image", 1, "true", 4, 0x25b9d8967aa6dc97),
    ("MAKEINTRESOURCEW(3)", "icon-image", 2, "true", 3, 0x6276d2656f411f1f),
    # Payload row 2 carries nothing: its id must stay empty.
    ('L"IZK"', "payload", 5002, "false", 0, 0),
]
PAYLOAD = ["a.bin\tbytes:0", "b.txt\tbytes:3", "c.txt\tnone"]
ROW = re.compile(r"\{(L\"\w+\"|MAKEINTRESOURCEW\(\d+\)), L\"([\w-]+)\", (\d+), (true|false), (\d+)u, 0x([0-9a-f]{16})ull\}")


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

    def run_generator(self, lines, payload=PAYLOAD):
        edition = os.path.join(self.folder, "edition")
        os.makedirs(edition, exist_ok=True)
        # The first edition's values: only its payload rows are this test's own.
        with open(os.path.join(EDITIONS, "first.txt"), encoding="utf-8") as f:
            first = f.read().strip()
        shutil.copy(os.path.join(EDITIONS, first, "manifest.json"), edition)
        for name, text in (("stale_files.txt", ""), ("payload.tsv", "\n".join(payload) + "\n")):
            with open(os.path.join(edition, name), "w", encoding="utf-8") as f:
                f.write(text)
        rc = os.path.join(self.folder, "installer.rc")
        with open(rc, "w", encoding="ascii") as f:
            f.write("// Generated\n#include <windows.h>\n#include \"installer_base.rc\"\n\n" + "\n".join(lines) + "\n")
        out = os.path.join(self.folder, "out", "resource_digests.cpp")
        done = subprocess.run([sys.executable, GENERATOR, "--rc", rc, "--edition", edition, "--out", out], capture_output=True, text=True)
        source = open(out, encoding="ascii").read() if done.returncode == 0 else None
        return done, source

    def test_known_digests(self):
        lines = [f'{rid} {kind} "{self.file(f"r{rid}", data)}"' for kind, rid, data in LINES]
        done, source = self.run_generator(lines)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(ROW.findall(source), [(t, w, str(i), c, str(n), f"{v:016x}") for t, w, i, c, n, v in ROWS])

    def test_what_fails_the_build(self):
        good = [f'201 PNG "{self.file("good.png", b"abc")}"', f'5000 IZK "{self.file("a.bin", b"")}"',
                f'5001 IZK "{self.file("b.txt", b"abc")}"']
        cases = {
            "a file that is not there": f'5000 IZK "{os.path.join(self.folder, "missing.bin")}"',
            "a folder in a file's place": f'5000 IZK "{self.folder}"',
            "a resource type the table does not know": f'7 RCDATA "{self.file("data.bin", b"x")}"',
            "an icon whose image lies past its end": '128 ICON "%s"' % self.file(
                "short.ico", icon_file([b"ABCD", b"xyz"])[:-1]),
            "an icon file that is no icon": f'128 ICON "{self.file("not.ico", b"abc")}"',
            "an icon of no images": f'128 ICON "{self.file("empty.ico", struct.pack("<HHH", 0, 1, 0))}"',
            "a resource at a payload row without content": f'5002 IZK "{self.file("c.txt", b"x")}"',
            "a payload resource of no row": f'5003 IZK "{self.file("d.txt", b"x")}"',
        }
        for what, line in cases.items():
            with self.subTest(what):
                done, source = self.run_generator(good + [line])
                self.assertNotEqual(done.returncode, 0)
                self.assertIsNone(source)
                self.assertIn("gen_digests:", done.stderr)
        with self.subTest("a payload row with content but no resource"):
            done, source = self.run_generator(good[:2])
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("payload row 1", done.stderr)
        # The same run builds without the bad line: the refusals above are the line's.
        done, _ = self.run_generator(good)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
