"""The binding against include/halvex/halvex_c.h: the same statuses, states,
ABI version and functions, so that an addition to the header cannot be
missed here."""

import re
import unittest

import halvex
from halvex._library import ABI_VERSION, PROTOTYPES
from halvex._statuses import STATUS_NAMES
from support import HEADER

DEFINE = re.compile(r"^#define (HALVEX_\w+) \(?(-?\d+)\)?", re.MULTILINE)
DECLARATION = re.compile(r"^HALVEX_C_API\s[^;(]*?\b(halvex_\w+)\s*\(",
                         re.MULTILINE)


class HeaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        text = HEADER.read_text(encoding="utf-8")
        cls.defines = {name: int(value)
                       for name, value in DEFINE.findall(text)}
        cls.functions = DECLARATION.findall(text)

    def defined(self, pattern):
        return {name: value for name, value in self.defines.items()
                if re.fullmatch(pattern, name)}

    def test_statuses(self):
        self.assertEqual(
            {name: code for code, name in STATUS_NAMES.items()},
            self.defined(r"HALVEX_(OK|E_\w+)"))

    def test_states(self):
        self.assertEqual(
            {f"HALVEX_APP_STATE_{state.name}": int(state)
             for state in halvex.AppState},
            self.defined(r"HALVEX_APP_STATE_\w+"))

    def test_abi_version(self):
        self.assertEqual(self.defines["HALVEX_C_ABI_VERSION"], ABI_VERSION)

    def test_functions(self):
        self.assertGreater(len(self.functions), 0)
        self.assertEqual(sorted(PROTOTYPES), sorted(self.functions))


if __name__ == "__main__":
    unittest.main()
