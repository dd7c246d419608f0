import array
import ctypes
import math
import random
import struct
import unittest

import halvex
from halvex import _notes_batch
from halvex._library import native


def float32(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def bits32(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def around(value):
    """The float32 values next to `value`, with it."""
    bits = bits32(value)
    return [float32(bits - 1), float32(bits), float32(bits + 1)]


# Where the answer changes: half a semitone above each A, C and G# of a few
# octaves, rounded to float32, with its neighbours.
BOUNDARIES = [value for semitones in range(-57, 64, 7)
              for value in around(440.0 * 2.0 ** ((semitones + 0.5) / 12))]
EDGES = [0.0, -0.0, float32(1), float32(0x007FFFFF), float32(0x00800000),
         1e-30, math.nan, -math.nan, math.inf, -math.inf, float32(0x7F7FFFFF),
         -1.0, 27.5, 440.0, 28159.99, 28160.0] + BOUNDARIES


def scalar_answers(values):
    answers = [halvex.note_from_frequency(value) for value in values]
    return [note for note, _ in answers], [octave for _, octave in answers]


class NotesFromFrequenciesTest(unittest.TestCase):
    def assertAnswers(self, frequencies, values):
        notes, octaves = halvex.notes_from_frequencies(frequencies)
        self.assertEqual((notes.typecode, octaves.typecode), ("i", "i"))
        self.assertEqual((notes.tolist(), octaves.tolist()),
                         scalar_answers(values))

    def test_edge_values_in_both_widths(self):
        for typecode in "fd":
            with self.subTest(typecode=typecode):
                self.assertAnswers(array.array(typecode, EDGES), EDGES)

    def test_float64_is_rounded_to_float32(self):
        # Between two float32 values near a boundary, beyond the range of
        # float32, below its smallest value.
        doubles = [value * (1 + sign * 2.0 ** -26) for value in BOUNDARIES
                   for sign in (-1, 1)]
        doubles += [1e39, -1e39, 1e300, 3.4028235677973366e38, 7e-46, 1e-300]
        self.assertAnswers(array.array("d", doubles), doubles)
        notes, octaves = halvex.notes_from_frequencies(array.array("d", [1e300]))
        self.assertEqual((notes[0], octaves[0]),
                         halvex.note_from_frequency(math.inf))

    def test_a_big_buffer_matches_the_scalar_call(self):
        generator = random.Random(24)
        values = [float32(generator.getrandbits(32)) for _ in range(10**5)]
        values[::10] = [generator.uniform(0, 30000) for _ in values[::10]]
        notes, octaves = halvex.notes_from_frequencies(array.array("f", values))
        sample = range(0, len(values), 97)
        self.assertEqual(([notes[i] for i in sample], [octaves[i] for i in sample]),
                         scalar_answers([values[i] for i in sample]))

    def test_buffers_of_any_layout(self):
        values = [440.0, 27.5, 261.63, -1.0, 1e39, 0.0]
        floats = array.array("f", values)
        cases = [
            memoryview(floats),
            memoryview(floats).cast("B").cast("f", [2, 3]),  # two dimensions
            memoryview(floats.tobytes()).cast("f"),  # read-only
            (ctypes.c_float * 6)(*values),  # format "<f"
            memoryview(array.array("d", values)).cast("B").cast("d", [3, 2]),
        ]
        for frequencies in cases:
            with self.subTest(frequencies=frequencies):
                self.assertAnswers(frequencies, values)
        spaced = array.array("f", [value for value in values for _ in (0, 1)])
        self.assertAnswers(memoryview(spaced)[::2], values)  # not contiguous

    def test_an_empty_buffer(self):
        for typecode in "fd":
            with self.subTest(typecode=typecode):
                notes, octaves = halvex.notes_from_frequencies(
                    array.array(typecode))
                self.assertEqual((notes, octaves),
                                 (array.array("i"), array.array("i")))

    def test_refused_buffers(self):
        other_order = ctypes.c_float.__ctype_be__ if struct.pack(
            "=H", 1) == b"\1\0" else ctypes.c_float.__ctype_le__
        cases = [array.array("i", [440]), bytes(8), bytearray(8),
                 memoryview(bytes(8)).cast("q"), memoryview(bytes(8)).cast("I"),
                 (other_order * 2)(),
                 [440.0], 440.0, None, "440"]
        for frequencies in cases:
            with self.subTest(frequencies=frequencies):
                with self.assertRaises(TypeError):
                    halvex.notes_from_frequencies(frequencies)

    def test_one_call_per_chunk(self):
        # Each width through its own call, at offsets of its own item size.
        values = EDGES[:11]
        for typecode, name in (("f", "halvex_notes_from_frequencies"),
                               ("d", "halvex_notes_from_double_frequencies")):
            with self.subTest(typecode=typecode):
                calls = []
                function = getattr(native, name)

                def counted(frequencies, count, notes, octaves,
                            function=function):
                    calls.append(count)
                    return function(frequencies, count, notes, octaves)

                native.__dict__[name] = counted
                _notes_batch.CHUNK = 4
                try:
                    self.assertAnswers(array.array(typecode, values), values)
                finally:
                    _notes_batch.CHUNK = 2**31 - 1
                    native.__dict__[name] = function
                self.assertEqual(calls, [4, 4, 3])

if __name__ == "__main__":
    unittest.main()
