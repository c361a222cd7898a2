"""The channel and version checked across an edition's fields: each row changes one
field of an edition's data as it is; every edition of editions/ as it is passes
(the control that shows the rows fail for their change alone)."""
import json
import os
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from edition import Edition, EditionError  # noqa: E402
from release_fields import check_release_fields  # noqa: E402

EDITIONS = os.path.join(ROOT, "editions")
HALVO = os.path.join(EDITIONS, "halvo")

# (the field changed, its new text, what the refusal names; None: builds)
ROWS = [
    ("StartInstallReport", "48162037_2016/3.10330.24031/2 startinstall", "StartInstallReport.*version '3.10330.24031'"),
    ("QuickInstallReport", "48162037_2017/3.10330.24030/4 quickinstall", "QuickInstallReport.*channel '48162037_2017'"),
    ("CancelInstallReport", "cancelinstall", "CancelInstallReport.*carries no channel"),
    ("FirstInstallCommands", ["Tallyfen.exe 48162037_2016/3.10330/0 install"], r"FirstInstallCommands\[0\].*version '3.10330'"),
    ("RepeatInstallCommands", ["Tallyfen.exe 48162037_2016/3.10330.24030/1 install",
                               "Tallyfen.exe 48162037_2016/3.1.2/6 again"], r"RepeatInstallCommands\[1\]"),
    ("UninstallLines", ["48162037_2016/3.10330.24030", "uninstallLsp.exe",
                        "Tallyfen.exe 48162037_2016/3.10330.24029 uninstall"], r"UninstallLines\[2\].*'3.10330.24029'"),
    # A command that carries no channel word is left alone; a version longer
    # by a part is another version, not a prefix of this one.
    ("FirstInstallCommands", ["ZKQuick.exe install_icon"], None),
    ("StartInstallReport", "48162037_2016/3.10330.24030.1/2 startinstall", "version '3.10330.24030.1'"),
]


def edition_with(folder, values):
    edition = Edition(folder)
    edition.values = dict(edition.values, **values)
    return edition


class ReleaseFields(unittest.TestCase):
    def test_every_edition_as_it_is(self):
        names = [name for name in sorted(os.listdir(EDITIONS))
                 if os.path.exists(os.path.join(EDITIONS, name, "manifest.json"))]
        self.assertGreaterEqual(len(names), 2)
        for name in names:
            with self.subTest(edition=name):
                check_release_fields(Edition(os.path.join(EDITIONS, name)))

    def test_rows(self):
        for field, text, refusal in ROWS:
            with self.subTest(field=field, text=text):
                edition = edition_with(HALVO, {field: text})
                if refusal is None:
                    check_release_fields(edition)
                else:
                    with self.assertRaisesRegex(EditionError, refusal):
                        check_release_fields(edition)

    def test_the_first_field_that_differs_is_named(self):
        edition = edition_with(HALVO, {"CancelInstallReport": "48162037_2016/9/3 cancelinstall",
                                       "UninstallLines": ["48162037_2016/3.10330.24030", "Tallyfen.exe 1/2 uninstall"]})
        with self.assertRaisesRegex(EditionError, "^CancelInstallReport"):
            check_release_fields(edition)

    def test_the_build_refuses_it(self):
        """The generator runs the check: the build stops on the edition's data, not only this module."""
        from gen_manifest import generate
        from product import Product
        product = Product(os.path.join(EDITIONS, "product.json"))
        with open(os.path.join(HALVO, "manifest.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["QuickInstallReport"].split()[0].rsplit("/", 1)[0], "48162037_2016/3.10330.24030")
        self.assertIn("g_manifest", generate(Edition(HALVO), "http://example.test", product))
        with self.assertRaisesRegex(EditionError, "QuickInstallReport"):
            generate(edition_with(HALVO, {"QuickInstallReport": "48162037_2016/3.0/4 quickinstall"}),
                     "http://example.test", product)


if __name__ == "__main__":
    unittest.main()
