import gc
import sys
import threading
import unittest
import weakref

import halvex
from halvex._library import native


class Recorder:
    """A callable that a test can watch die through a weak reference."""

    def __init__(self):
        self.calls = []

    def __call__(self, value):
        self.calls.append(value)


class Unraisables:
    """Collects what reaches sys.unraisablehook while in use."""

    def __enter__(self):
        self.errors = []
        self._saved = sys.unraisablehook
        sys.unraisablehook = lambda report: self.errors.append(
            report.exc_value)
        return self.errors

    def __exit__(self, *exception):
        sys.unraisablehook = self._saved


class SubscriptionTestCase(unittest.TestCase):
    def setUp(self):
        self.tokens = []

    def tearDown(self):
        for token in self.tokens:
            try:
                halvex.unsubscribe(token)
            except halvex.HalvexError:
                pass
        self.assertEqual(halvex.live_subscriptions(), 0)

    def subscribe_state(self, callback):
        self.tokens.append(halvex.subscribe_app_state(callback))
        return self.tokens[-1]


class PredicatesTest(unittest.TestCase):
    def test_each_state(self):
        # initialized, event loop running, will terminate, terminating
        cases = [
            (0, (False, False, False, False)),
            (1, (True, False, False, False)),
            (2, (True, True, False, False)),
            (3, (True, True, True, False)),
            (4, (True, False, True, False)),
            (5, (False, False, True, True)),
        ]
        for state, expected in cases:
            with self.subTest(state=state):
                halvex.notify_app_state_changed(state)
                self.assertEqual(
                    (halvex.is_initialized(), halvex.is_event_loop_running(),
                     halvex.will_terminate(), halvex.is_terminating()),
                    expected)

    def test_any_int32_state_is_taken(self):
        for state in [6, -1, 2**31 - 1, -2**31]:
            with self.subTest(state=state):
                halvex.notify_app_state_changed(state)
        with self.assertRaises(ValueError):
            halvex.notify_app_state_changed(2**31)

    def test_named_states(self):
        self.assertEqual(
            [(state.name, int(state)) for state in halvex.AppState],
            [("UNINITIALIZED", 0), ("INITIALIZED", 1), ("RUNNING", 2),
             ("RUNNING_WILL_TERMINATE", 3), ("STOPPED_WILL_TERMINATE", 4),
             ("TERMINATING", 5)])
        halvex.notify_app_state_changed(halvex.AppState.RUNNING)
        self.assertTrue(halvex.is_event_loop_running())

    def test_versions(self):
        self.assertEqual(halvex.abi_version(), 1)
        self.assertRegex(halvex.version(), r"^\d+\.\d+\.\d+$")


class SubscriptionTest(SubscriptionTestCase):
    def test_callbacks_run_in_the_order_of_subscription(self):
        calls = []
        self.subscribe_state(lambda state: calls.append(("first", state)))
        self.subscribe_state(lambda state: calls.append(("second", state)))
        halvex.notify_app_state_changed(2)
        self.assertEqual(calls, [("first", 2), ("second", 2)])

    def test_states_arrive_named_when_known(self):
        recorder = Recorder()
        self.subscribe_state(recorder)
        for state in [0, 5, halvex.AppState.RUNNING, 6, -1, 2**31 - 1]:
            halvex.notify_app_state_changed(state)
        self.assertEqual(recorder.calls, [0, 5, 2, 6, -1, 2**31 - 1])
        self.assertEqual([type(state) for state in recorder.calls],
                         [halvex.AppState] * 3 + [int] * 3)

    def test_activation_arrives_as_bool(self):
        recorder = Recorder()
        self.tokens.append(halvex.subscribe_app_activated(recorder))
        halvex.notify_app_activated(True)
        halvex.notify_app_activated(0)
        halvex.notify_app_activated("yes")
        self.assertEqual(recorder.calls, [True, False, True])

    def test_callable_lives_until_release(self):
        recorder = Recorder()
        alive = weakref.ref(recorder)
        token = self.subscribe_state(recorder)
        del recorder
        gc.collect()
        halvex.notify_app_state_changed(1)
        self.assertEqual(alive().calls, [1])
        halvex.unsubscribe(token)
        gc.collect()
        self.assertIsNone(alive())
        self.assertEqual(halvex.live_subscriptions(), 0)

    def test_unsubscribed_callback_is_not_called(self):
        recorder = Recorder()
        halvex.unsubscribe(self.subscribe_state(recorder))
        halvex.notify_app_state_changed(1)
        self.assertEqual(recorder.calls, [])

    def test_unsubscribe_inside_own_callback(self):
        calls = []

        def once(state):
            calls.append(state)
            halvex.unsubscribe(token)

        token = self.subscribe_state(once)
        halvex.notify_app_state_changed(1)
        halvex.notify_app_state_changed(2)
        self.assertEqual(calls, [1])
        self.assertEqual(halvex.live_subscriptions(), 0)

    def test_tokens(self):
        first = self.subscribe_state(Recorder())
        second = self.subscribe_state(Recorder())
        self.assertNotEqual(first, second)
        halvex.unsubscribe(first)
        with self.assertRaises(halvex.HalvexError) as raised:
            halvex.unsubscribe(first)
        self.assertEqual(raised.exception.status_name, "HALVEX_E_NOT_FOUND")
        for token in [-1, 2**64]:
            with self.subTest(token=token):
                with self.assertRaises(ValueError):
                    halvex.unsubscribe(token)
        with self.assertRaises(TypeError):
            halvex.subscribe_app_state(None)


class CallbackExceptionTest(SubscriptionTestCase):
    @staticmethod
    def fail(state):
        raise LookupError(f"failed at {state}")

    def test_raised_from_the_notify_call_after_every_callback(self):
        recorder = Recorder()
        self.subscribe_state(self.fail)
        self.subscribe_state(recorder)
        with self.assertRaisesRegex(LookupError, "failed at 3"):
            halvex.notify_app_state_changed(3)
        self.assertEqual(recorder.calls, [3])
        self.assertTrue(halvex.will_terminate())  # the state was stored

    def test_later_exceptions_go_to_the_unraisable_hook(self):
        self.subscribe_state(self.fail)
        self.subscribe_state(lambda state: 1 / 0)
        with Unraisables() as errors:
            with self.assertRaises(LookupError):
                halvex.notify_app_state_changed(1)
        self.assertEqual([type(error) for error in errors],
                         [ZeroDivisionError])

    def test_report_from_native_code_goes_to_the_unraisable_hook(self):
        self.subscribe_state(self.fail)
        with Unraisables() as errors:
            self.assertEqual(native.halvex_notify_app_state_changed(2), 0)
        self.assertEqual([str(error) for error in errors], ["failed at 2"])

    def test_notify_inside_a_callback_keeps_its_own_exceptions(self):
        outer_calls = []

        def outer(activated):
            outer_calls.append(activated)
            with self.assertRaises(LookupError):
                halvex.notify_app_state_changed(1)

        def fail_first(activated):
            raise KeyError("outer")

        self.tokens.append(halvex.subscribe_app_activated(fail_first))
        self.tokens.append(halvex.subscribe_app_activated(outer))
        self.subscribe_state(self.fail)
        with Unraisables() as errors:
            with self.assertRaisesRegex(KeyError, "outer"):
                halvex.notify_app_activated(True)
        self.assertEqual((outer_calls, errors), ([True], []))


class ThreadTest(SubscriptionTestCase):
    def test_reports_racing_unsubscribe(self):
        stop = threading.Event()
        errors = []

        def report():
            try:
                while not stop.is_set():
                    halvex.notify_app_state_changed(2)
            except BaseException as error:
                errors.append(error)

        reporters = [threading.Thread(target=report) for _ in range(4)]
        for reporter in reporters:
            reporter.start()
        alive = []
        try:
            for _ in range(300):
                recorder = Recorder()
                alive.append(weakref.ref(recorder))
                halvex.unsubscribe(halvex.subscribe_app_state(recorder))
        finally:
            stop.set()
            for reporter in reporters:
                reporter.join()
        self.assertEqual(errors, [])
        self.assertEqual(halvex.live_subscriptions(), 0)
        del recorder
        gc.collect()
        self.assertEqual([ref for ref in alive if ref() is not None], [])


if __name__ == "__main__":
    unittest.main()
