import unittest

import halvex
from halvex._errors import check
from halvex._library import native
from halvex._statuses import STATUS_NAMES
from support import PACKAGE, built_library, library_file, run_python


class StatusTest(unittest.TestCase):
    def test_each_status_becomes_its_exception(self):
        cases = [
            ("HALVEX_E_ARGUMENT", ValueError),
            ("HALVEX_E_BUFFER", halvex.HalvexError),
            ("HALVEX_E_NOT_FOUND", halvex.HalvexError),
            ("HALVEX_E_NO_MEMORY", MemoryError),
            ("HALVEX_E_CALLBACK", halvex.HalvexError),
            ("HALVEX_E_INTERNAL", halvex.HalvexError),
            ("HALVEX_E_SHUTDOWN", halvex.HalvexShutdownError),
        ]
        codes = {name: code for code, name in STATUS_NAMES.items()}
        self.assertEqual(sorted(name for name, _ in cases) + ["HALVEX_OK"],
                         sorted(codes))
        check("f", codes["HALVEX_OK"])
        for name, exception in cases:
            with self.subTest(status=name):
                with self.assertRaises(exception) as raised:
                    check("halvex_f", codes[name])
                self.assertIs(type(raised.exception), exception)
                self.assertTrue(str(raised.exception).startswith("halvex_f: "))
                if isinstance(raised.exception, halvex.HalvexError):
                    self.assertEqual(
                        (raised.exception.status, raised.exception.status_name),
                        (codes[name], name))

    def test_the_names_are_the_library_s(self):
        for code, name in STATUS_NAMES.items():
            with self.subTest(status=name):
                self.assertEqual(native.halvex_status_name(code).decode(), name)
        # A status newer than the binding is named by the library.
        self.assertEqual(halvex.HalvexError("f", -99).status_name,
                         "unknown status")


class ExhaustedMemoryTest(unittest.TestCase):
    def test_a_failed_allocation_is_a_memory_error(self):
        controls = built_library("HALVEX_TEST_CORE_CONTROLS", optional=True)
        # The core library's test build, loaded first, is the one that
        # halvex_c then finds under its name.
        run = run_python(f"""
import ctypes
controls = ctypes.CDLL({controls!r})
fail_every_allocation = controls._ZN7pellmar8controls19FailEveryAllocationEb
fail_every_allocation.argtypes = [ctypes.c_bool]
import halvex
fail_every_allocation(True)
try:
    halvex.handler_id("ZeltWav")
except MemoryError as error:
    print("MemoryError:", error)
fail_every_allocation(False)
print(halvex.handler_id("ZeltWav"))
""", {"HALVEX_C_LIBRARY": str(library_file()),
      "PYTHONPATH": str(PACKAGE.parent)})
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertEqual(run.stdout, (
            "MemoryError: halvex_handler_id_from_name: the library ran out of "
            "memory\n60DF8553-00C8-4FD7-8A07-6F25E30AB79C\n"))


if __name__ == "__main__":
    unittest.main()
