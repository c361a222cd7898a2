"""What the generator of the product's names refuses, each beside the names it builds."""
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from edition import EditionError  # noqa: E402
from gen_product import generate, macro  # noqa: E402
from product import Product  # noqa: E402

PRODUCT = os.path.join(ROOT, "editions", "product.json")


class Generator(unittest.TestCase):
    def setUp(self):
        with open(PRODUCT, encoding="utf-8") as f:
            self.values = json.load(f)

    def product(self, text=None, **change):
        """The names with the change, or the file's text in their place."""
        values = {k: v for k, v in dict(self.values, **change).items() if v is not None}
        with tempfile.NamedTemporaryFile("w", suffix=".json", encoding="utf-8", delete=False) as f:
            f.write(json.dumps(values, ensure_ascii=False) if text is None else text)
        try:
            return generate(Product(f.name))
        finally:
            os.remove(f.name)

    def assertRefused(self, message, text=None, **change):
        """Refused with a message that says what is wrong (the pattern given)."""
        with self.assertRaisesRegex(EditionError, message):
            self.product(text, **change)

    def test_the_names_build_in_both_forms(self):
        header = self.product()
        # The publisher in code page 936 bytes and in UTF-16, and the maker's root derived from the key.
        self.assertIn('#define ZK_PUBLISHER "Zelkor\\315\\370', header)
        self.assertIn('#define ZK_PUBLISHER_W L"Zelkor\\u7f51', header)
        self.assertIn('#define ZK_VENDOR_KEY_W L"SOFTWARE\\\\dorvi\\\\zelkor"', header)
        self.assertIn('#define ZK_VENDOR_ROOT_KEY_W L"SOFTWARE\\\\dorvi"\n', header)
        self.assertEqual(macro("IconAnimationTool64"), "ZK_ICON_ANIMATION_TOOL64")

    def test_refusals(self):
        # Other values of the right kind build.
        for change in ({"ClientFile": "client two.exe"}, {"ClientFile": "console.exe"}, {"ClientFile": "COM10.exe"},
                       {"VendorKey": "SOFTWARE\\a\\b\\c"},
                       {"ClientMainMarker": "{00000000-0000-0000-0000-00000000000a}"},
                       {"Publisher": "\u67d0\u67d0\u516c\u53f8"}, {"InstallTraceWord": "a_b-c"}):
            with self.subTest(builds=change):
                self.product(**change)
        for message, change in [
            ("missing \\['ClientFile'\\]", {"ClientFile": None}),
            ("unknown \\['ClientFil'\\]", {"ClientFil": "x.exe"}),
            ("ClientFile .* is not a file name", {"ClientFile": "bin\\zelkor.exe"}),
            ("ClientFile .* is not a file name", {"ClientFile": "bin/zelkor.exe"}),
            ("ClientFile .* is not a file name", {"ClientFile": ".."}),
            ("ClientFile .* is not a file name", {"ClientFile": "zelkor.exe."}),
            ("ClientFile .* is not a file name", {"ClientFile": ""}),
            ("ClientFile .* is not a file name", {"ClientFile": "con.exe"}),
            ("ClientFile .* is not a file name", {"ClientFile": "LPT1 .exe"}),
            ("ClientFile .* is not a file name", {"ClientFile": 7}),
            ("MainWindowMarker .* is not a GUID", {"MainWindowMarker": "C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E"}),
            ("MainWindowMarker .* is not a GUID", {"MainWindowMarker": "{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15}"}),
            ("InstallTraceWord .* is not one word", {"InstallTraceWord": "zelkor install"}),
            ("InstallerMutex .* is not one word", {"InstallerMutex": "Global\\OnlyOne"}),
            ("EncoderExport .* is not a C identifier", {"EncoderExport": "9encode"}),
            ("VendorKey .* is not a registry key", {"VendorKey": "SOFTWARE"}),
            ("VendorKey .* is not a registry key", {"VendorKey": "SOFTWARE\\\\zelkor"}),
            ("ProductName .* is not a text", {"ProductName": "Zel\nkor"}),
            ("code page 936", {"Publisher": "Zelkor\u0e01"}),
            ("at most 259 fit", {"Publisher": "\u7f51" * 130}),
            ("both 'same'", {"InstallerMutex": "same", "UninstallerMutex": "same"}),
            ("both", {"InstallTraceWord": "zelkor-install", "UninstallTraceWord": "ZELKOR-install"}),
            ("both", {"ClientInnerMarker": self.values["ClientMainMarker"]}),
            ("both", {"EncoderLibrary": self.values["ClientFile"]}),
        ]:
            with self.subTest(message=message, change=change):
                self.assertRefused(message, **change)

    def links(self, *rows, without=()):
        """The links table with the rows added and those of the folders `without` left out."""
        kept = [row for row in self.values["Links"] if row["Folder"] not in without]
        return {"Links": kept + [dict(zip(("Folder", "Name", "Target", "Arguments"), r)) for r in rows]}

    def test_links_table(self):
        header = self.product()
        self.assertIn('ROW(StartMenuGroup, L"{ShortcutName}.lnk", L"zelkor.exe", L"-e=4")', header)
        # A fourth Start-menu link is one row; the product's names fill in at build time.
        fourth = self.product(**self.links(("StartMenuGroup", "{ProductName} Help", "{RepairTool}", "-h")))
        self.assertIn('ROW(StartMenuGroup, L"Zelkor Help.lnk", L"Netmendo.exe", L"-h")', fourth)
        for message, change in [
            ("no Links table", {"Links": None}),
            ("no list of rows", {"Links": []}),
            ("not a row of texts", {"Links": [{"Folder": "Desktop", "Name": "a", "Target": "b.exe"}]}),
            ("not a row of texts", self.links(("Desktop", "a", "b.exe", 5))),
            ("folder 'Startmenu' is none of", self.links(("Startmenu", "a", "b.exe", ""))),
            ("is not a file name", self.links(("Desktop", "sub\\a", "b.exe", ""))),
            ("is not a file name", self.links(("Desktop", "a", "..\\b.exe", ""))),
            ("is not a file name", self.links(("Desktop", "{VendorKey}", "b.exe", ""))),
            ("is not a file name", self.links(("Desktop", "NUL", "b.exe", ""))),
            ("is no name a link can hold", self.links(("Desktop", "{Nope}", "b.exe", ""))),
            ("is no name a link can hold", self.links(("Desktop", "{MainWindowMarker}", "b.exe", ""))),
            ("not a text of printable", self.links(("Desktop", "a", "b.exe", "-x\n"))),
            ("code page 936", self.links(("Desktop", "a\u0e01", "b.exe", ""))),
            ("two links in StartMenuGroup", self.links(("StartMenuGroup", "help", "b.exe", ""),
                                                       ("StartMenuGroup", "HELP", "b.exe", ""))),
            ("one link each at most", self.links(("QuickLaunch", "b", "b.exe", ""))),
            ("no Quick Launch link of its name", self.links(("PinnedTaskbar", "b", "b.exe", ""),
                                                            without=("QuickLaunch", "PinnedTaskbar"))),
        ]:
            with self.subTest(message=message):
                self.assertRefused(message, **change)

    def test_damaged_file(self):
        whole = json.dumps(self.values, ensure_ascii=False)
        self.product(text=whole)
        for message, text in [("line 1 column", whole[:len(whole) // 2]), ("line 1 column", ""),
                              ("no object of names", json.dumps(list(self.values)))]:
            with self.subTest(text=text[:20]):
                self.assertRefused(message, text=text)


if __name__ == "__main__":
    unittest.main()
