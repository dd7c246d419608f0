import inspect
import re
import unittest

import halvex
from support import PACKAGE, VERSION_HEADER


class PackageTest(unittest.TestCase):
    def test_version_is_the_library_s(self):
        parts = dict(re.findall(r"#define HALVEX_VERSION_(\w+) (\d+)",
                                VERSION_HEADER.read_text(encoding="utf-8")))
        self.assertEqual(halvex.__version__,
                         f"{parts['MAJOR']}.{parts['MINOR']}.{parts['PATCH']}")
        self.assertEqual(halvex.version(), halvex.__version__)

    def test_every_public_name_is_documented(self):
        for name in halvex.__all__:
            member = getattr(halvex, name)
            if inspect.isfunction(member) or inspect.isclass(member):
                with self.subTest(name=name):
                    self.assertTrue(member.__doc__)

    def test_marked_as_typed(self):
        self.assertTrue((PACKAGE / "py.typed").is_file())


if __name__ == "__main__":
    unittest.main()
