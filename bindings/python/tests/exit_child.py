"""A program whose interpreter shuts down while daemon threads call Halvex,
run by exit_test.py as `exit_child.py SCENARIO`:

notify     threads report states and activations to two subscribers;
subscribe  threads subscribe and unsubscribe while one reports;
callback   the main thread returns while a callback runs on a daemon thread;
late       an exit handler that runs after the package's subscribes;
raced      the package's exit handler runs during a subscribe call.
"""

import atexit
import sys
import threading
import time

THREADS = 4


def late_subscriber():
    import halvex

    try:
        halvex.subscribe_app_state(print)
    except halvex.HalvexShutdownError as error:
        print(f"refused: {type(error).__name__}: {error}")


if sys.argv[1] == "late":
    # Registered before the package's own handler, so it runs after it.
    atexit.register(late_subscriber)

import halvex  # noqa: E402


def forever(step, started):
    def run():
        started.release()
        try:
            while True:
                step()
        except halvex.HalvexShutdownError:
            pass

    thread = threading.Thread(target=run, daemon=True)
    thread.start()


def notify():
    calls = threading.Semaphore(0)
    halvex.subscribe_app_state(lambda state: calls.release())
    halvex.subscribe_app_activated(lambda activated: None)
    started = threading.Semaphore(0)
    for index in range(THREADS):
        if index % 2:
            forever(lambda: halvex.notify_app_activated(True), started)
        else:
            forever(lambda: halvex.notify_app_state_changed(2), started)
    for _ in range(THREADS):
        started.acquire()
    calls.acquire()


def subscribe():
    def churn():
        halvex.unsubscribe(halvex.subscribe_app_state(lambda state: None))

    started = threading.Semaphore(0)
    forever(lambda: halvex.notify_app_state_changed(1), started)
    for _ in range(THREADS - 1):
        forever(churn, started)
    for _ in range(THREADS):
        started.acquire()
    time.sleep(0.01)


def callback():
    inside = threading.Event()

    def slow(state):
        inside.set()
        time.sleep(0.2)

    halvex.subscribe_app_state(slow)
    forever(lambda: halvex.notify_app_state_changed(2), threading.Semaphore())
    inside.wait()


def late():
    halvex.unsubscribe(halvex.subscribe_app_state(print))


def raced():
    from halvex import _subscriptions
    from halvex._library import native

    # The handler, on another thread, waits for the subscription that it
    # did not see until this thread has ended it.
    closing = threading.Thread(target=_subscriptions._close)

    def subscribe_then_exit(*arguments):
        status = native.halvex_subscribe_app_state(*arguments)
        closing.start()
        while not _subscriptions._closed:
            time.sleep(0.001)
        return status

    subscribe_then_exit.__name__ = "halvex_subscribe_app_state"
    try:
        _subscriptions.subscribe(subscribe_then_exit, _subscriptions._STATE,
                                 print)
    except halvex.HalvexShutdownError as error:
        print(f"refused: {type(error).__name__}: {error}")
    closing.join()
    print(f"live: {halvex.live_subscriptions()}")


{"notify": notify, "subscribe": subscribe, "callback": callback,
 "late": late, "raced": raced}[sys.argv[1]]()
