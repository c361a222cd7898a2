"""What the version information generator refuses to build, each beside a version it builds."""
import json
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from edition import Edition, EditionError  # noqa: E402
from gen_version_info import version_info  # noqa: E402
from product import Product  # noqa: E402

EDITION = os.path.join(ROOT, "editions", "halvo")
PUBLISHER = Product(os.path.join(ROOT, "editions", "product.json")).values["Publisher"]


class Generator(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        for name in os.listdir(EDITION):
            if os.path.isfile(os.path.join(EDITION, name)):
                shutil.copy(os.path.join(EDITION, name), self.folder)
        with open(os.path.join(EDITION, "manifest.json"), encoding="utf-8") as f:
            self.values = json.load(f)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def build(self, first_uninstall_line):
        values = dict(self.values, UninstallLines=[first_uninstall_line] + self.values["UninstallLines"][1:])
        with open(os.path.join(self.folder, "manifest.json"), "w", encoding="utf-8") as f:
            json.dump(values, f, ensure_ascii=False)
        return version_info(Edition(self.folder), "installer", "zelkor_qmbt.exe", PUBLISHER)

    def test_versions_of_four_16_bit_parts(self):
        for version in ("3.10330.24030", "1.2.3.65535", "65535", "0.0.0.0"):
            with self.subTest(version=version):
                self.assertIn(version.encode("utf-16-le"), self.build("48162037_2016/" + version))
        for version in ("1.2.3.65536", "65536", "99999.1", "1.2.3.4.5", "1..2", "1.-2", "1.2a", "", " 1.2",
                        "1.2.3.100000"):
            with self.subTest(version=version):
                with self.assertRaises(EditionError):
                    self.build("48162037_2016/" + version)

    def test_the_first_uninstall_line_names_channel_and_version(self):
        for line in ("3.10330.24030", "/3.10330.24030", "48162037_2016/", ""):
            with self.subTest(line=line):
                with self.assertRaises(EditionError):
                    self.build(line)


if __name__ == "__main__":
    unittest.main()
