"""What the manifest generator refuses to build, each beside an edition it builds."""
import json
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from edition import Edition, EditionError  # noqa: E402
from edition_checks import PNG_MAGIC, SKIN_IMAGES  # noqa: E402
from gen_manifest import generate  # noqa: E402
from product import PAYLOAD_FILES, Product  # noqa: E402

EDITION = os.path.join(ROOT, "editions", "halvo")
PRODUCT = Product(os.path.join(ROOT, "editions", "product.json"))
# "C:/Program Files (x86)/zelkor_qmbt/" takes 35 of a slot's 259 bytes.
ROOM = 259 - 35
NOT_IN_CODE_PAGE_936 = "\u0e01"  # a Thai letter


def png_header(width, height):
    """The first bytes of a PNG file of this size: all the check reads."""
    return PNG_MAGIC + struct.pack(">I4sII", 13, b"IHDR", width, height) + b"\0" * 5


class Generator(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        with open(os.path.join(EDITION, "manifest.json"), encoding="utf-8") as f:
            self.values = json.load(f)
        with open(os.path.join(EDITION, "art", "catalogue.tsv"), encoding="utf-8") as f:
            self.catalogue = [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]

    def tearDown(self):
        shutil.rmtree(self.folder)

    def edition(self, install_dir=None, stale=(), payload=(), command=None, values=None, drop=(), only_rows=None,
                art=None, catalogue=(), drop_art=()):
        """This edition's data with the change: rows added to the tables, payload rows named in
        drop left out (or only the first only_rows kept), values replaced, art files written and
        catalogue rows added or left out."""
        folder = os.path.join(self.folder, "edition")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(EDITION, folder)
        changed = dict(self.values, **(values or {}))
        if install_dir is not None:
            changed["InstallDir"] = install_dir
        if command is not None:
            changed["FirstInstallCommands"] = [command]
        with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as f:
            json.dump(changed, f, ensure_ascii=False)
        payload_path = os.path.join(folder, "payload.tsv")
        with open(payload_path, encoding="utf-8") as f:
            rows = [line for line in f if line.startswith("#") or line.split("\t")[0] not in drop]
        if only_rows is not None:
            rows = [line for line in rows if line.startswith("#")] + \
                   [line for line in rows if not line.startswith("#")][:only_rows]
        with open(payload_path, "w", encoding="utf-8") as f:
            f.writelines(rows + [row + "\n" for row in payload])
        with open(os.path.join(folder, "stale_files.txt"), "a", encoding="utf-8") as f:
            f.writelines(row + "\n" for row in stale)
        for file_name, data in (art or {}).items():
            with open(os.path.join(folder, "art", file_name), "wb") as f:
                f.write(data)
        with open(os.path.join(folder, "art", "catalogue.tsv"), "w", encoding="utf-8") as f:
            kept = [row for row in self.catalogue if row[0] not in drop_art]
            f.writelines("\t".join(row) + "\n" for row in kept + [list(r) for r in catalogue])
        return Edition(folder)

    def assertBuilds(self, **change):
        self.assertIn("InstallManifest g_manifest", generate(self.edition(**change), "http://example.test", PRODUCT))

    def assertRefused(self, message="", **change):
        """Refused with a message that says what is wrong (the text given)."""
        with self.assertRaisesRegex(EditionError, message):
            generate(self.edition(**change), "http://example.test", PRODUCT)

    def art_file(self, art_id):
        return next(name for i, kind, name in self.catalogue if i == str(art_id))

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
        self.assertBuilds(command="T.exe " + "a" * (ROOM - 2 - 6), payload=["T.exe\tbytes:1"])
        self.assertRefused(command="T.exe " + "a" * (ROOM - 2 - 5), payload=["T.exe\tbytes:1"])
        # Counted in code page 936 bytes: two per Chinese character.
        self.assertRefused(payload=["d/" + "\u7f51" * (ROOM // 2) + "\tbytes:1"])

    def test_counts_and_resource_ids(self):
        last_rows = 0xFFFF - 5000 + 1
        present = len(self.edition().payload)
        extra = [f"extra/{i}.bin\tnone" for i in range(last_rows - present)]
        self.assertBuilds(payload=extra)
        for message, change in [
            ("no rows", dict(only_rows=0)),
            ("ids end at 65535", dict(payload=extra + ["extra/last.bin\tnone"])),
            ("UninstallLines has no rows", dict(values={"UninstallLines": []})),
            ("listed twice", dict(catalogue=[("201", "PNG", self.art_file(201))])),
            ("is not a number", dict(catalogue=[("20x", "PNG", self.art_file(201))])),
        ]:
            with self.subTest(message=message):
                self.assertRefused(message, **change)

    def test_rows_the_code_names_are_present(self):
        lines = self.values["UninstallLines"]
        # Names compare without case, as Windows compares them.
        self.assertBuilds(values={"UninstallLines": lines + [lines[-1].upper()]})
        rows = [("the product's " + name, dict(drop=[PRODUCT.values[name]])) for name in PAYLOAD_FILES]
        rows += [
            ("UninstallProgram", dict(drop=[self.values["UninstallProgram"]])),
            ("install command", dict(command="Missing.exe 1 install")),
            ("install command", dict(values={"RepeatInstallCommands": ["Missing.exe 1 install"]})),
            ("uninstall line", dict(values={"UninstallLines": lines + ["Gone.exe uninstall"]})),
            ("carries nothing", dict(drop=[PRODUCT.values["ClientFile"]],
                                     payload=[PRODUCT.values["ClientFile"] + "\tnone"])),
            ("QuietUninstallCommand", dict(values={"QuietUninstallCommand": "Other.exe -s"})),
        ]
        for message, change in rows:
            with self.subTest(message=message, change=change):
                self.assertRefused(message, **change)

    def test_manifest_keys_and_payload_rows(self):
        """A key left out, misspelt or of another kind, and a payload row without its tab, each named;
        the edition as it is builds (the control)."""
        rows = [
            (lambda v: v.pop("RunAtStartup"), r"missing \['RunAtStartup'\], unknown \[\]"),
            (lambda v: v.update(LaunchAfterinstall=v.pop("LaunchAfterInstall")),
             r"missing \['LaunchAfterInstall'\], unknown \['LaunchAfterinstall'\]"),
            (lambda v: v.update(CreateShortcuts="true"), "CreateShortcuts 'true' is not true or false"),
            (lambda v: v.update(UninstallLines="48162037_2016/3.10330.24030"), "UninstallLines .* is not a list of texts"),
            (lambda v: v.update(DisplayName=None), "DisplayName None is not a text"),
        ]
        self.assertBuilds()
        for change, refusal in rows:
            with self.subTest(refusal=refusal):
                edition = self.edition()
                values = dict(self.values)
                change(values)
                with open(os.path.join(edition.folder, "manifest.json"), "w", encoding="utf-8") as f:
                    json.dump(values, f, ensure_ascii=False)
                with self.assertRaisesRegex(EditionError, refusal):
                    Edition(edition.folder)
        with self.assertRaisesRegex(EditionError, r"payload.tsv line \d+\): 'extra.txt bytes:1' is not a name, a tab"):
            self.edition(payload=["extra.txt bytes:1"])

    def test_the_editions_names_keep_each_link_a_file_of_its_own(self):
        # The repair tool's link is "网络修复工具.lnk" in the group: a shortcut name of that text
        # would make the client's link the same file.
        self.assertBuilds(values={"ShortcutName": "\u7f51\u7edc\u4fee\u590d"})
        for message, values in [
            ("are one file", {"ShortcutName": "\u7f51\u7edc\u4fee\u590d\u5de5\u5177"}),
            ("are one file", {"ShortcutName": "\u7f51\u7edc\u4fee\u590d\u5de5\u5177".upper()}),
            ("is not a file name", {"ShortcutName": "sub\\zelkor"}),
            ("is not a file name", {"DisplayName": "a/b"}),
            ("is not a file name", {"ShortcutName": "COM1"}),
        ]:
            with self.subTest(values=values):
                self.assertRefused(message, values=values)

    def test_no_two_rows_write_one_file(self):
        self.assertBuilds(payload=["extra/a.txt\tbytes:1", "extra/b.txt\tbytes:1"])
        client = PRODUCT.values["ClientFile"]
        for name in (client, client.upper()):
            with self.subTest(name=name):
                # Both spellings, each row with its line of the file: the added row is the last line,
                # its number counts the comment lines that the row number leaves out.
                edition = self.edition(payload=[name + "\tbytes:1"])
                with open(os.path.join(edition.folder, "payload.tsv"), encoding="utf-8") as f:
                    lines = f.readlines()
                self.assertGreater(len(lines), len(edition.payload))
                refusal = (rf"\('{re.escape(client)}'\) and payload row {len(edition.payload) - 1} "
                           rf"\(payload.tsv line {len(lines)}\) \('{re.escape(name)}'\) name the same file")
                with self.assertRaisesRegex(EditionError, refusal):
                    generate(edition, "http://example.test", PRODUCT)

    def test_directory_rows_agree(self):
        client = PRODUCT.values["ClientFile"]
        self.assertBuilds(stale=["config/", client, "/" + client])
        for message, change in [
            ("needs as a folder", dict(payload=[client + "/inner.txt\tbytes:1"])),
            ("puts a file", dict(stale=[client + "/"])),
            ("puts a file", dict(stale=["/" + client + "/"])),
            ("as a file", dict(stale=["config"])),
        ]:
            with self.subTest(change=change):
                self.assertRefused(message, **change)

    def test_texts_are_valid_in_code_page_936(self):
        self.assertBuilds(values={"DisplayName": "\u7f51\u5427"})
        for change in (dict(values={"DisplayName": "Zelkor" + NOT_IN_CODE_PAGE_936}),
                       dict(values={"WindowTitle": NOT_IN_CODE_PAGE_936}),
                       dict(stale=["old" + NOT_IN_CODE_PAGE_936 + ".txt"]),
                       dict(payload=["extra/" + NOT_IN_CODE_PAGE_936 + ".txt\tbytes:1"])):
            with self.subTest(change=change):
                self.assertRefused("code page 936", **change)

    def test_uninstall_lines_fit_the_uninstall_data(self):
        program = self.values["UninstallProgram"]
        fits = program + " " + "a" * (127 - len(program) - 1)
        self.assertBuilds(values={"UninstallLines": self.values["UninstallLines"] + [fits]})
        self.assertRefused("at most 127 fit", values={"UninstallLines": self.values["UninstallLines"] + [fits + "a"]})

    def test_artwork_the_skin_needs(self):
        background = self.art_file(201)
        width, height = SKIN_IMAGES[201]
        self.assertBuilds(art={background: png_header(width, height)})
        for message, change in [
            ("lacks PNG 226", dict(drop_art=["226"])),
            ("lacks ICON 128", dict(drop_art=["128"])),
            ("No such file", dict(drop_art=["226"], catalogue=[("226", "PNG", "missing.png")])),
            ("the skin needs", dict(art={background: png_header(width - 1, height)})),
            ("the skin needs", dict(art={background: png_header(width, height + 1)})),
            ("is not the kind of file", dict(art={background: b"GIF89a" + b"\0" * 20})),
            ("is not the kind of file", dict(art={background: png_header(width, height)[:20]})),
            ("is not the kind of file", dict(art={self.art_file(128): png_header(32, 32)})),
        ]:
            with self.subTest(message=message, change=change):
                self.assertRefused(message, **change)


if __name__ == "__main__":
    unittest.main()
