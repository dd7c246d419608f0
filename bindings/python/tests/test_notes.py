import decimal
import fractions
import math
import unittest

import halvex

SHARP = "\u266f" if halvex.supports_sharp_symbol() else "#"


class NoteFromFrequencyTest(unittest.TestCase):
    def test_frequencies(self):
        cases = [
            (440.0, (0, 4)),
            (261.63, (3, 3)),
            (27.5, (0, 0)),
            (28159.99, (12, 9)),
            (28160.0, (0, 10)),  # above the range of notes
            (-5.0, (0, -1)),  # below it
            (math.nan, (0, 10)),
            (1e39, (0, 10)),  # beyond float: infinity
        ]
        for hz, expected in cases:
            with self.subTest(hz=hz):
                self.assertEqual(halvex.note_from_frequency(hz), expected)

    def test_takes_real_numbers_alone(self):
        for hz in [440, True, fractions.Fraction(880, 2)]:
            with self.subTest(hz=hz):
                self.assertEqual(halvex.note_from_frequency(hz),
                                 halvex.note_from_frequency(float(hz)))
        for hz in ["440", None, decimal.Decimal(440), 440j]:
            with self.subTest(hz=hz):
                with self.assertRaises(TypeError):
                    halvex.note_from_frequency(hz)


class NoteNameTest(unittest.TestCase):
    def test_names(self):
        cases = [
            ((0, 4), "A4"),
            ((1, 4), f"A{SHARP}/Bb4"),
            ((1, 4, True), "Bb4"),
            ((2, 4, True), "B4"),  # a natural note ignores flats_only
            ((3, 3), "C4"),  # the number changes at C
            ((11, 2, True), "Ab3"),
            ((11, 2), f"G{SHARP}/Ab3"),
            ((12, 3), "A4"),
            ((4, -1), f"C{SHARP}/Db"),  # no number for a negative octave
            ((3, 2**31 - 1), "C2147483648"),  # past the range of int
            ((0, 0), "A0"),
            ((0, -2**31), "A"),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(halvex.note_name(*arguments), expected)

    def test_flats_only_takes_any_truth_value(self):
        self.assertEqual(halvex.note_name(6, 4, flats_only=1), "Eb5")
        self.assertEqual(halvex.note_name(6, 4, flats_only=[]),
                         f"D{SHARP}/Eb5")

    def test_refused_arguments(self):
        for note, octave in [(13, 4), (-1, 4), (2**31, 4), (0, -2**31 - 1)]:
            with self.subTest(note=note, octave=octave):
                with self.assertRaises(ValueError):
                    halvex.note_name(note, octave)
        with self.assertRaises(TypeError):
            halvex.note_name(1.5, 4)

    def test_symbols(self):
        self.assertFalse(halvex.supports_flat_symbol())
        self.assertIsInstance(halvex.supports_sharp_symbol(), bool)


if __name__ == "__main__":
    unittest.main()
