"""What several tests share: the loaded library's file, a copy of the
package without its native files, and child interpreters."""

import os
import pathlib
import shutil
import subprocess
import sys
import unittest

import halvex

PACKAGE = pathlib.Path(halvex.__file__).resolve().parent
SOURCE_ROOT = pathlib.Path(__file__).resolve().parents[3]
HEADER = SOURCE_ROOT / "include" / "halvex" / "halvex_c.h"
VERSION_HEADER = SOURCE_ROOT / "include" / "halvex" / "version.h"


def library_file():
    """The file of halvex_c that this process loaded."""
    halvex.version()
    with open("/proc/self/maps", encoding="utf-8") as maps:
        for line in maps:
            path = line.split(maxsplit=5)[-1].strip()
            if os.path.basename(path).startswith("libhalvex_c.so"):
                return pathlib.Path(path)
    raise AssertionError("halvex_c is not among the loaded files")


def copy_library(folder, file_name):
    """Copies halvex_c as `file_name` into `folder`, with the other
    libraries of its own folder (a wheel's _native/ holds what it needs)."""
    folder.mkdir(parents=True, exist_ok=True)
    library = library_file()
    for sibling in library.parent.iterdir():
        if ".so" in sibling.name and not sibling.name.startswith("libhalvex_c"):
            shutil.copy(sibling, folder / sibling.name)
    shutil.copy(library, folder / file_name)


def pure_package(folder):
    """Copies the package's Python files alone into folder/halvex; answers
    the folder to put on PYTHONPATH."""
    target = folder / "halvex"
    target.mkdir(parents=True)
    for source in PACKAGE.iterdir():
        if source.suffix == ".py" or source.name == "py.typed":
            shutil.copy(source, target / source.name)
    return folder


def run_python(code, environment, timeout=30):
    """Runs code in a child interpreter whose environment is this one's
    without HALVEX_C_LIBRARY, LD_LIBRARY_PATH and PYTHONPATH, plus
    `environment` (None values stay unset)."""
    child = {key: value for key, value in os.environ.items()
             if key not in ("HALVEX_C_LIBRARY", "LD_LIBRARY_PATH",
                            "PYTHONPATH")}
    child.update({key: value for key, value in environment.items()
                  if value is not None})
    return subprocess.run([sys.executable, "-c", code], env=child,
                          capture_output=True, text=True, timeout=timeout)


def built_library(variable, optional=False):
    """A library that the build made for the tests, named by an environment
    variable that the test definitions set; an optional one may be absent
    (the core library's test build, with a core library of another maker)."""
    path = os.environ.get(variable)
    if path:
        return path
    if optional:
        raise unittest.SkipTest(f"{variable} is not set")
    raise AssertionError(f"{variable} is not set")
