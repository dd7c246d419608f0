"""Installs the wheel into a fresh virtual environment, offline, and runs the
binding's tests against the installed package from a folder outside the
source tree, with neither HALVEX_C_LIBRARY nor PYTHONPATH:

    python3 check_installed_wheel.py WHEEL TESTS_FOLDER
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

NATIVE = {"libhalvex_c.so.1", "libhalvex.so.0", "libpellmar.so.3",
          "libwindows_version_standin.so.1"}


def check_contents(wheel):
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        tags = re.findall(r"^Tag: (.*)$", archive.read(
            next(name for name in names if name.endswith(".dist-info/WHEEL"))
        ).decode(), re.MULTILINE)
    native = {name.rsplit("/", 1)[1] for name in names
              if name.startswith("halvex/_native/")}
    problems = []
    if native != NATIVE:
        problems.append(f"native files {sorted(native)}, not {sorted(NATIVE)}")
    if "halvex/py.typed" not in names:
        problems.append("no halvex/py.typed")
    if tags != ["py3-none-linux_x86_64"]:
        problems.append(f"tags {tags}")
    return problems


def run_paths(library):
    dynamic = subprocess.run(["readelf", "-d", str(library)],
                             capture_output=True, text=True, check=True)
    return re.findall(r"\((?:RUNPATH|RPATH)\).*\[(.*)\]", dynamic.stdout)


def main():
    wheel, tests = (pathlib.Path(argument).resolve()
                    for argument in sys.argv[1:3])
    problems = check_contents(wheel)
    with tempfile.TemporaryDirectory(prefix="halvex-wheel-") as folder:
        folder = pathlib.Path(folder)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("HALVEX_C_LIBRARY", "PYTHONPATH",
                                      "LD_LIBRARY_PATH", "PYTHONHOME")}
        environment.update(PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
                           PIP_NO_CACHE_DIR="1", HALVEX_TEST_INSTALLED="1")
        python = folder / "venv" / "bin" / "python"

        def run(*command):
            subprocess.run(command, cwd=folder, env=environment, check=True,
                           timeout=240)

        run(sys.executable, "-m", "venv", str(folder / "venv"))
        run(str(python), "-m", "pip", "install", "--no-index", "--quiet",
            str(wheel))
        native = next((folder / "venv" / "lib").glob(
            "python3*/site-packages/halvex/_native"))
        for library in sorted(native.iterdir()):
            paths = run_paths(library)
            if paths not in ([], ["$ORIGIN"]):
                problems.append(f"{library.name} has the run path {paths}")
        try:
            run(str(python), "-m", "unittest", "discover", "--start-directory",
                str(tests), "--pattern", "*test*.py", "--verbose")
        except subprocess.CalledProcessError:
            problems.append("the tests failed against the installed wheel")
    for problem in problems:
        print(f"check_installed_wheel: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
