import os
import pathlib
import subprocess
import sys
import unittest

EXAMPLE = (pathlib.Path(__file__).resolve().parent.parent / "examples" /
           "halvex_example.py")


class ExampleTest(unittest.TestCase):
    def test_output(self):
        run = subprocess.run([sys.executable, str(EXAMPLE)], env=os.environ,
                             capture_output=True, text=True, timeout=30,
                             check=True)
        self.assertEqual(run.stderr, "")
        self.assertEqual(run.stdout, """\
466.16 Hz is Bb4
ZeltWav is 60DF8553-00C8-4FD7-8A07-6F25E30AB79C
unknown handler: None
state 2
event loop running: True
refused: halvex_native_handler_id: an argument is out of range
""")


if __name__ == "__main__":
    unittest.main()
