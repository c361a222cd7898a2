"""What the manifest generator refuses to build, each beside an edition it builds."""
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from edition import Edition, EditionError  # noqa: E402
from gen_manifest import generate  # noqa: E402

EDITION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "editions", "halvo")
# "C:/Program Files (x86)/zelkor_qmbt/" takes 35 of a slot's 259 bytes.
ROOM = 259 - 35


class Generator(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        with open(os.path.join(EDITION, "manifest.json"), encoding="utf-8") as f:
            self.values = json.load(f)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def edition(self, install_dir=None, stale=(), payload=(), command=None):
        """This edition's data with the change: rows added to the tables, values replaced."""
        values = dict(self.values)
        if install_dir is not None:
            values["InstallDir"] = install_dir
        if command is not None:
            values["FirstInstallCommands"] = [command]
        with open(os.path.join(self.folder, "manifest.json"), "w", encoding="utf-8") as f:
            json.dump(values, f, ensure_ascii=False)
        for table, rows in (("stale_files.txt", stale), ("payload.tsv", payload)):
            shutil.copy(os.path.join(EDITION, table), self.folder)
            with open(os.path.join(self.folder, table), "a", encoding="utf-8") as f:
                f.writelines(row + "\n" for row in rows)
        return Edition(self.folder)

    def assertBuilds(self, **change):
        self.assertIn("InstallManifest g_manifest", generate(self.edition(**change), "http://example.test"))

    def assertRefused(self, **change):
        with self.assertRaises(EditionError):
            generate(self.edition(**change), "http://example.test")

    def test_this_edition_builds(self):
        self.assertBuilds()

    def test_install_dir_templates(self):
        for install_dir in ("{PROGRAMFILES}/zelkor_qmbt", "{PROGRAMFILES}\\zelkor_qmbt", "{PROGRAMFILES}/a/b",
                            "D:\\Games\\zelkor"):
            with self.subTest(install_dir=install_dir):
                self.assertBuilds(install_dir=install_dir)
        for install_dir in ("{PROGRAMFILES/zelkor_qmbt", "{}/zelkor_qmbt", "{PROGRAMFILES}zelkor_qmbt",
                            "{PROGRAMFILES}//zelkor_qmbt", "{PROGRAMFILES}/", "{PROGRAMFILES}",
                            "{PROGRAMFILES}/../zelkor", "{UNKNOWNFOLDER}/zelkor_qmbt"):
            with self.subTest(install_dir=install_dir):
                self.assertRefused(install_dir=install_dir)

    def test_stale_entries_stay_inside_the_install_directory(self):
        for entry in ("old/", "/old.txt", "a/b/c.txt"):
            with self.subTest(entry=entry):
                self.assertBuilds(stale=[entry])
        for entry in ("/", "//", "..", "../", "a/../../b", "/../x", "a//b", "./", "a\\..\\b"):
            with self.subTest(entry=entry):
                self.assertRefused(stale=[entry])

    def test_payload_names_name_files(self):
        for name in ("config/", "extra/", "../outside.dll", "a//b.txt"):
            with self.subTest(name=name):
                self.assertRefused(payload=[name + "\tbytes:1"])

    def test_entries_fit_beside_the_longest_expected_directory(self):
        fits, over = "d/" + "n" * (ROOM - 2), "d/" + "n" * (ROOM - 1)
        self.assertBuilds(stale=[fits], payload=[fits + "\tbytes:1"])
        self.assertBuilds(stale=["/" + fits])  # the leading '/' is dropped before the join
        self.assertRefused(stale=[over])
        self.assertRefused(payload=[over + "\tbytes:1"])
        # A command is quoted, two bytes more.
        self.assertBuilds(command="T.exe " + "a" * (ROOM - 2 - 6))
        self.assertRefused(command="T.exe " + "a" * (ROOM - 2 - 5))
        # Counted in code page 936 bytes: two per Chinese character.
        self.assertRefused(payload=["d/" + "\u7f51" * (ROOM // 2) + "\tbytes:1"])


if __name__ == "__main__":
    unittest.main()
