"""The Python binding beside its floor, in one process.

Each row calls a function of the binding and its floor in alternating
bursts: the floor is a bare ctypes call of the same C signature into
halvex_bench_floor, which forwards to halvex_c, so both do the same native
work, with the argument and result conversions that give the same answer.
The floor does what ctypes does for its argtypes and no more: no type or
range check, a fresh buffer per text call, the length not asked for, the
text read up to its zero. What the binding costs beyond it is its own.

The batch rows give halvex.notes_from_frequencies 10^5 frequencies from
20 Hz to 20 kHz in a numpy array: float64 beside numpy's vectorised formula
on the same array, which the goal compares with; and float64 and float32
beside their floor, a bare ctypes call of the batch function of their type
on the array's memory.

A repeat runs five bursts of each side, in the order ABBA..., each about
--burst-ms (20) long; the table shows the median and the range over the
repeats (--repeats, 9) of each side's time per call and of their ratio
within a repeat.
"""

from __future__ import annotations

import argparse
import ctypes
import gc
import json
import math
import statistics
import sys
import time
import timeit
import types
from typing import Any, Callable, Dict, List, Optional, Tuple

import halvex

numpy: Any
try:
    import numpy
except ImportError:
    numpy = None

CAPACITY = 128
FREQUENCY_COUNT = 10**5
BURST_PAIRS = 5

int32 = ctypes.c_int32
int32_p = ctypes.POINTER(int32)
float_p = ctypes.POINTER(ctypes.c_float)
double_p = ctypes.POINTER(ctypes.c_double)
STATE_CALLBACK = ctypes.CFUNCTYPE(None, int32, ctypes.c_void_p)
RELEASE_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_void_p)
NO_RELEASE = RELEASE_CALLBACK(0)
Buffer = ctypes.c_char * CAPACITY
E_NOT_FOUND = -3


def load_floor(path: str) -> Any:
    library = ctypes.CDLL(path)
    prototypes = {
        "floor_note_from_frequency": (int32, [ctypes.c_float, int32_p]),
        "floor_notes_from_frequencies":
            (int32, [float_p, int32, int32_p, int32_p]),
        "floor_notes_from_double_frequencies":
            (int32, [double_p, int32, int32_p, int32_p]),
        "floor_note_name":
            (int32, [int32, int32, int32, ctypes.c_char_p, int32, int32_p]),
        "floor_handler_name_from_id":
            (int32, [ctypes.c_char_p, ctypes.c_char_p, int32, int32_p]),
        "floor_subscribe_app_state":
            (int32, [STATE_CALLBACK, ctypes.c_void_p, RELEASE_CALLBACK,
                     ctypes.POINTER(ctypes.c_uint64)]),
        "floor_unsubscribe": (int32, [ctypes.c_uint64]),
        "floor_notify_app_state_changed": (int32, [int32]),
    }
    for name, (result, arguments) in prototypes.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


def make_floor(library: Any) -> types.SimpleNamespace:
    """The floor's side of each row, as a user of ctypes would write it,
    each C function at hand in its closure."""
    note_from_frequency_c = library.floor_note_from_frequency
    note_name_c = library.floor_note_name
    handler_name_c = library.floor_handler_name_from_id
    notify_c = library.floor_notify_app_state_changed
    states = {int(state): state for state in halvex.AppState}
    subscriber: Callable[[Any], object] = print

    def note_from_frequency(hz: float) -> Tuple[int, int]:
        octave = int32()
        return note_from_frequency_c(hz, octave), octave.value

    def note_name(note: int, octave: int, flats_only: bool = False) -> str:
        buffer = Buffer()
        if note_name_c(note, octave, 1 if flats_only else 0, buffer, CAPACITY,
                       None):
            raise ValueError("floor_note_name failed")
        return buffer.value.decode()

    def handler_name(guid: str) -> Optional[str]:
        buffer = Buffer()
        status = handler_name_c(guid.encode(), buffer, CAPACITY, None)
        if status:
            if status == E_NOT_FOUND:
                return None
            raise ValueError("floor_handler_name_from_id failed")
        return buffer.value.decode()

    def notify_app_state_changed(state: int) -> None:
        if notify_c(state):
            raise ValueError("floor_notify_app_state_changed failed")

    def on_state(state: int, user: Optional[int]) -> None:
        subscriber(states.get(state, state))

    trampoline = STATE_CALLBACK(on_state)

    def subscribe(callback: Callable[[Any], object]) -> int:
        nonlocal subscriber
        subscriber = callback
        token = ctypes.c_uint64()
        if library.floor_subscribe_app_state(trampoline, None, NO_RELEASE,
                                             token):
            raise RuntimeError("floor_subscribe_app_state failed")
        return token.value

    def unsubscribe(token: int) -> None:
        if library.floor_unsubscribe(token):
            raise RuntimeError("floor_unsubscribe failed")

    return types.SimpleNamespace(
        note_from_frequency=note_from_frequency, note_name=note_name,
        handler_name=handler_name,
        notify_app_state_changed=notify_app_state_changed,
        subscribe=subscribe, unsubscribe=unsubscribe, trampoline=trampoline)


class Side:
    """One side of a row: a statement timed by timeit, with what it needs
    in place for a burst (a subscription) and an answer to compare."""

    def __init__(self, name: str, statement: str, names: Dict[str, Any],
                 enter: Callable[[], Any] = lambda: None,
                 leave: Callable[[Any], None] = lambda _: None) -> None:
        self.name = name
        self.statement = statement
        self.names = names
        # With the collector on, as a program runs: timeit turns it off.
        self.timer = timeit.Timer(statement, "gc.enable()",
                                  globals={"gc": gc, **names})
        self.enter = enter
        self.leave = leave
        self.number = 1

    def answer(self) -> Any:
        return eval(self.statement, self.names)

    def burst(self) -> float:
        """Seconds per call of one burst."""
        held = self.enter()
        try:
            return self.timer.timeit(self.number) / self.number
        finally:
            self.leave(held)

    def calibrate(self, seconds: float) -> None:
        held = self.enter()
        try:
            number, taken = self.timer.autorange()
        finally:
            self.leave(held)
        self.number = max(1, round(seconds * number / taken))


class Row:
    def __init__(self, name: str, subject: Side, baseline: Side,
                 goal: Optional[float], same_answer: bool = True) -> None:
        self.name = name
        self.subject = subject
        self.baseline = baseline
        self.goal = goal
        self.same_answer = same_answer


def frequencies_log_uniform(count: int) -> List[float]:
    """From 20 Hz to 20 kHz, as a pitch track holds them, scrambled by a
    fixed stride so that neighbours rarely share a note."""
    return [20.0 * 1000.0 ** ((i * 7919 % count) / (count - 1))
            for i in range(count)]


def numpy_notes(frequencies: Any) -> Tuple[Any, Any]:
    """The peers' formula, 12 * log2(f / 440) + 69 rounded, counted from
    the A at 27.5 Hz, with the octave taken from the unrounded value so
    that a note rounded up to an A is that octave's note 12, as the
    library answers."""
    semitones = 12 * numpy.log2(frequencies / 440) + (69 - 21)
    octaves = numpy.floor(semitones / 12)
    notes = numpy.rint(semitones - 12 * octaves)
    return notes.astype(numpy.int32), octaves.astype(numpy.int32)


def floor_batch(library: Any, frequencies: Any) -> Tuple[Any, Any]:
    """The batch call of the array's own type, straight on its memory."""
    pointer: Any = float_p
    function = library.floor_notes_from_frequencies
    if frequencies.dtype == numpy.float64:
        pointer = double_p
        function = library.floor_notes_from_double_frequencies
    notes = numpy.empty(len(frequencies), numpy.int32)
    octaves = numpy.empty(len(frequencies), numpy.int32)
    if function(frequencies.ctypes.data_as(pointer), len(frequencies),
                notes.ctypes.data_as(int32_p),
                octaves.ctypes.data_as(int32_p)):
        raise ValueError(f"{function.__name__} failed")
    return notes, octaves


def make_rows(library: Any) -> List[Row]:
    floor = make_floor(library)
    received: List[Any] = [None]

    def subscriber(state: Any) -> None:
        received[0] = state

    guid = halvex.native_handler_id(0)
    names = {"halvex": halvex, "floor": floor, "guid": guid}
    rows = [
        Row("note_from_frequency",
            Side("binding", "halvex.note_from_frequency(261.63)", names),
            Side("floor", "floor.note_from_frequency(261.63)", names), 1.3),
        Row("note_name",
            Side("binding", "halvex.note_name(1, 4)", names),
            Side("floor", "floor.note_name(1, 4)", names), 1.3),
        Row("handler_name",
            Side("binding", "halvex.handler_name(guid)", names),
            Side("floor", "floor.handler_name(guid)", names), 1.3),
    ]
    # Each side's subscriber is in place only during its own bursts.
    names["running"] = int(halvex.AppState.RUNNING)
    rows.append(Row(
        "notify, 1 subscriber",
        Side("binding", "halvex.notify_app_state_changed(running)", names,
             lambda: halvex.subscribe_app_state(subscriber),
             halvex.unsubscribe),
        Side("floor", "floor.notify_app_state_changed(running)", names,
             lambda: floor.subscribe(subscriber), floor.unsubscribe), 1.3))
    check_notify(rows[-1], received)
    return rows + batch_rows(library, names)


def check_notify(row: Row, received: List[Any]) -> None:
    for side in (row.subject, row.baseline):
        received[0] = None
        held = side.enter()
        try:
            side.answer()
        finally:
            side.leave(held)
        if received[0] is not halvex.AppState.RUNNING:
            sys.exit(f"{row.name}: the {side.name}'s subscriber received "
                     f"{received[0]!r}")


def batch_rows(library: Any, names: Dict[str, Any]) -> List[Row]:
    if numpy is None:
        print("numpy is missing (python3-numpy; scripts/install-deps.sh "
              "bench installs it): no batch rows")
        return []
    if not hasattr(halvex, "notes_from_frequencies"):
        print("this binding has no halvex.notes_from_frequencies: no batch "
              "rows")
        return []
    frequencies = numpy.array(frequencies_log_uniform(FREQUENCY_COUNT),
                              numpy.float64)
    names.update(frequencies=frequencies,
                 frequencies32=frequencies.astype(numpy.float32),
                 numpy_notes=numpy_notes, floor_batch=floor_batch,
                 library=library)
    batch = f"notes_from_frequencies, 10^{round(math.log10(FREQUENCY_COUNT))}"
    binding = "halvex.notes_from_frequencies(frequencies)"
    binding32 = "halvex.notes_from_frequencies(frequencies32)"
    return [
        Row(f"{batch} float64 vs numpy", Side("binding", binding, names),
            Side("numpy", "numpy_notes(frequencies)", names), 1.0,
            same_answer=False),
        Row(f"{batch} float64", Side("binding", binding, names),
            Side("floor", "floor_batch(library, frequencies)", names), None),
        Row(f"{batch} float32", Side("binding", binding32, names),
            Side("floor", "floor_batch(library, frequencies32)", names),
            None),
    ]


def as_lists(answer: Any) -> Any:
    """An answer with its buffers (the batch's) as lists."""
    if isinstance(answer, tuple):
        return tuple(as_lists(part) for part in answer)
    if isinstance(answer, (str, int)) or answer is None:
        return answer
    return memoryview(answer).tolist()


def check_answers(row: Row) -> None:
    subject = as_lists(row.subject.answer())
    baseline = as_lists(row.baseline.answer())
    if row.same_answer and subject != baseline:
        sys.exit(f"{row.name}: the binding answered {subject!r}, the "
                 f"{row.baseline.name} {baseline!r}")
    if not row.same_answer:
        differ = sum(pair != other for pair, other in
                     zip(zip(*subject), zip(*baseline)))
        print(f"{row.name}: the formula and the library disagree on {differ} "
              f"of the {FREQUENCY_COUNT} frequencies")


def measure(row: Row, repeats: int) -> Dict[str, List[float]]:
    """Each side's ns per call and their ratio, one of each per repeat."""
    figures: Dict[str, List[float]] = {"binding_ns": [], "baseline_ns": [],
                                       "ratio": []}
    for _ in range(repeats):
        sides = [row.subject, row.baseline]
        totals = [0.0, 0.0]
        for pair in range(BURST_PAIRS):
            for which in ((0, 1) if pair % 2 == 0 else (1, 0)):
                totals[which] += sides[which].burst()
        figures["binding_ns"].append(totals[0] / BURST_PAIRS * 1e9)
        figures["baseline_ns"].append(totals[1] / BURST_PAIRS * 1e9)
        figures["ratio"].append(totals[0] / totals[1])
    return figures


def spread(values: List[float], digits: int) -> str:
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--floor", required=True,
                        help="the path of libhalvex_bench_floor.so")
    parser.add_argument("--repeats", type=int, default=9)
    parser.add_argument("--burst-ms", type=float, default=20.0)
    parser.add_argument("--json", help="also write the figures here")
    options = parser.parse_args()

    # The binding loads halvex_c first; the floor's own dependency on it is
    # then that same library, by its SONAME.
    halvex.abi_version()
    library = load_floor(options.floor)
    started = time.monotonic()
    rows = make_rows(library)
    results: List[Dict[str, Any]] = []
    print(f"median (range) over {options.repeats} repeats of "
          f"{BURST_PAIRS} burst pairs; ns per call")
    print(f"{'row':<46} {'binding':>24} {'baseline':>28} "
          f"{'ratio':>20}  goal")
    for row in rows:
        check_answers(row)
        for side in (row.subject, row.baseline):
            side.calibrate(options.burst_ms / 1000)
        figures = measure(row, options.repeats)
        goal = "-" if row.goal is None else f"<= {row.goal:.1f}"
        met = row.goal is not None and statistics.median(
            figures["ratio"]) <= row.goal
        verdict = "" if row.goal is None else ("  met" if met else "  missed")
        baseline = f"{row.baseline.name} {spread(figures['baseline_ns'], 0)}"
        print(f"{row.name:<46} {spread(figures['binding_ns'], 0):>24} "
              f"{baseline:>28} {spread(figures['ratio'], 2):>20}  "
              f"{goal}{verdict}", flush=True)
        results.append({"row": row.name, "baseline": row.baseline.name,
                        "goal": row.goal, **figures})
    print(f"took {time.monotonic() - started:.0f} s")
    if options.json:
        try:
            with open(options.json, "w", encoding="utf-8") as out:
                json.dump(results, out, indent=1)
        except OSError as error:
            sys.exit(f"cannot write {options.json}: {error}")


if __name__ == "__main__":
    main()
