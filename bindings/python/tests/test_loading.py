import os
import pathlib
import re
import sys
import tempfile
import unittest

import halvex
from support import (PACKAGE, built_library, copy_library, pure_package,
                     run_python)

PACKAGE_ROOT = PACKAGE.parent

# Prints the library's version, or the exception that loading it raised.
LOAD = """
import halvex
try:
    print(halvex.version())
except ImportError as error:
    print(type(error).__name__, isinstance(error, ImportError), error)
"""


@unittest.skipIf(sys.platform == "win32", "the names of Linux libraries")
class LoaderOrderTest(unittest.TestCase):
    """HALVEX_C_LIBRARY, then the package's _native/, then the system's
    search for the versioned name."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.python_path = str(pure_package(self.folder / "package"))
        self.bundled = self.folder / "package" / "halvex" / "_native"
        self.system = self.folder / "system"
        self.system.mkdir()
        self.newer = built_library("HALVEX_TEST_NEWER_ABI_LIBRARY")

    def load(self, configured=None):
        return run_python(LOAD, {"PYTHONPATH": self.python_path,
                                 "LD_LIBRARY_PATH": str(self.system),
                                 "HALVEX_C_LIBRARY": configured})

    def assert_loads(self, run):
        self.assertEqual((run.returncode, run.stdout.strip(), run.stderr),
                         (0, halvex.version(), ""))

    def assert_refused(self, run, *parts):
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertTrue(run.stdout.startswith("NativeLibraryError True "),
                        run.stdout)
        for part in parts:
            self.assertIn(str(part), run.stdout)

    def test_the_package_s_library_before_the_system_s(self):
        copy_library(self.bundled, "libhalvex_c.so.1")
        (self.system / "libhalvex_c.so.1").symlink_to(self.newer)
        self.assert_loads(self.load())
        self.assert_loads(self.load(configured=""))  # empty counts as unset
        (self.bundled / "libhalvex_c.so.1").unlink()
        self.assert_refused(self.load(), "'libhalvex_c.so.1'",
                            "has ABI version 2")

    def test_the_system_s_library(self):
        copy_library(self.system, "libhalvex_c.so.1")
        self.assert_loads(self.load())

    def test_the_variable_before_the_package_s_library(self):
        copy_library(self.bundled, "libhalvex_c.so.1")
        self.assert_refused(self.load(configured=self.newer), self.newer,
                            "has ABI version 2; this binding needs 1")

    def test_the_unversioned_name_is_not_looked_for(self):
        copy_library(self.system, "libhalvex_c.so")
        self.assert_refused(
            self.load(), "'libhalvex_c.so.1' by the system's search",
            "HALVEX_C_LIBRARY is not set", self.bundled / "libhalvex_c.so.1")
        self.assert_refused(self.load(configured=""),
                            "HALVEX_C_LIBRARY is not set")


class WrongLibraryTest(unittest.TestCase):
    """Files that are no halvex_c of this ABI: an ImportError naming the
    file and what it lacks, before any other function is declared."""

    def test_refused_files(self):
        cases = [
            ("HALVEX_TEST_NEWER_ABI_LIBRARY",
             ["has ABI version 2; this binding needs 1"]),
            ("HALVEX_TEST_INCOMPLETE_LIBRARY",
             ["lacks halvex_version, halvex_status_name,",
              "halvex_handler_id_from_name of ABI version 1"]),
            # The C++ library, which an easy slip names.
            ("HALVEX_TEST_CXX_LIBRARY",
             ["is not the Halvex C library: it has no halvex_abi_version"]),
        ]
        for variable, parts in cases:
            path = built_library(variable)
            with self.subTest(path=path):
                run = run_python(LOAD, {"HALVEX_C_LIBRARY": path,
                                        "PYTHONPATH": str(PACKAGE_ROOT)})
                self.assertEqual((run.returncode, run.stderr), (0, ""))
                self.assertTrue(
                    run.stdout.startswith(f"NativeLibraryError True {path!r}"),
                    run.stdout)
                for part in parts:
                    self.assertIn(part, run.stdout)

    def test_a_missing_file(self):
        run = run_python(LOAD, {"HALVEX_C_LIBRARY": "/nonexistent/libhalvex_c.so.1",
                                "PYTHONPATH": str(PACKAGE_ROOT)})
        self.assertIn("'/nonexistent/libhalvex_c.so.1' named by "
                      "HALVEX_C_LIBRARY", run.stdout)


@unittest.skipUnless(os.environ.get("HALVEX_TEST_INSTALLED"),
                     "for the package installed from the wheel")
class InstalledWheelTest(unittest.TestCase):
    def test_the_libraries_come_from_the_package(self):
        halvex.version()
        with open("/proc/self/maps", encoding="utf-8") as maps:
            loaded = {pathlib.Path(line.split(maxsplit=5)[-1].strip())
                      for line in maps
                      if re.search(r"/lib(halvex|pellmar|windows_version)",
                                   line)}
        self.assertEqual(
            sorted(loaded),
            sorted(PACKAGE / "_native" / name for name in [
                "libhalvex_c.so.1", "libhalvex.so.0", "libpellmar.so.3",
                "libwindows_version_standin.so.1"]))


class WithoutTheLibraryTest(unittest.TestCase):
    def test_import_and_help_load_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            run = run_python("""
import pydoc
import halvex
text = pydoc.render_doc(halvex, renderer=pydoc.plaintext)
with open("/proc/self/maps") as maps:
    print("halvex_c" in maps.read(), "note_from_frequency(hz: 'float')" in text)
print(halvex.__version__, halvex.AppState.RUNNING.name)
try:
    halvex.note_name(0, 4)
except ImportError as error:
    print(type(error).__name__)
""", {"PYTHONPATH": str(pure_package(pathlib.Path(folder)))})
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertEqual(run.stdout, "False True\n"
                         f"{halvex.__version__} RUNNING\nNativeLibraryError\n")


if __name__ == "__main__":
    unittest.main()
