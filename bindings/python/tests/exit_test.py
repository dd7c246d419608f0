"""Interpreters that shut down while daemon threads call Halvex: every one
must exit 0, in time and with nothing on its standard error."""

import os
import pathlib
import subprocess
import sys
import time
import unittest

CHILD = pathlib.Path(__file__).resolve().parent / "exit_child.py"
RUNS = 20
# Generous for a loaded machine: the package waits at most about a second
# at exit, the C library as long again.
DEADLINE = 20.0


def run_children(scenario, runs):
    """Starts the children together, then answers the failures as texts."""
    children = [
        subprocess.Popen([sys.executable, str(CHILD), scenario],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
        for _ in range(runs)
    ]
    deadline = time.monotonic() + DEADLINE
    failures = []
    for child in children:
        try:
            out, err = child.communicate(
                timeout=max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            child.kill()
            child.communicate()
            failures.append("did not end in time")
            continue
        if child.returncode != 0:
            failures.append(f"exit status {child.returncode}: {err[-500:]}")
        elif err:
            failures.append(f"standard error: {err[-500:]}")
    return failures


class ExitWhileCallingTest(unittest.TestCase):
    def test_scenarios(self):
        for scenario in ["notify", "subscribe", "callback"]:
            with self.subTest(scenario=scenario):
                failures = run_children(scenario, RUNS)
                self.assertEqual(
                    len(failures), 0,
                    f"{len(failures)} of {RUNS} children failed, the first: "
                    f"{failures[:1]}")

    def test_subscriptions_the_exit_handler_did_not_see_are_refused(self):
        refused = ("refused: HalvexShutdownError: halvex_subscribe_app_state: "
                   "HALVEX_E_SHUTDOWN\n")
        for scenario, expected in [("late", refused),
                                   ("raced", refused + "live: 0\n")]:
            with self.subTest(scenario=scenario):
                run = subprocess.run([sys.executable, str(CHILD), scenario],
                                     capture_output=True, text=True,
                                     timeout=DEADLINE)
                self.assertEqual((run.returncode, run.stderr), (0, ""))
                self.assertEqual(run.stdout, expected)


if __name__ == "__main__":
    unittest.main()
