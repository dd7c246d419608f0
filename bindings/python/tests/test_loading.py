import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import halvex

PACKAGE_ROOT = pathlib.Path(halvex.__file__).resolve().parent.parent


class LoadingTest(unittest.TestCase):
    """Without HALVEX_C_LIBRARY, the system's search for the versioned name."""

    def import_beside(self, file_name):
        library = os.path.realpath(os.environ["HALVEX_C_LIBRARY"])
        with tempfile.TemporaryDirectory() as folder:
            os.symlink(library, os.path.join(folder, file_name))
            environment = {
                key: value for key, value in os.environ.items()
                if key != "HALVEX_C_LIBRARY"
            }
            environment["LD_LIBRARY_PATH"] = folder
            environment["PYTHONPATH"] = str(PACKAGE_ROOT)
            return subprocess.run(
                [sys.executable, "-c", "import halvex; print(halvex.version())"],
                env=environment, capture_output=True, text=True, timeout=30)

    @unittest.skipIf(sys.platform == "win32", "the names of Linux libraries")
    def test_finds_the_versioned_name(self):
        run = self.import_beside("libhalvex_c.so.1")
        self.assertEqual((run.returncode, run.stdout.strip()),
                         (0, halvex.version()), run.stderr)

    @unittest.skipIf(sys.platform == "win32", "the names of Linux libraries")
    def test_ignores_the_unversioned_name(self):
        run = self.import_beside("libhalvex_c.so")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("ImportError", run.stderr)
        self.assertIn("HALVEX_C_LIBRARY", run.stderr)


if __name__ == "__main__":
    unittest.main()
