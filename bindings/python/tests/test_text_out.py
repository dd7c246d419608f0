import ctypes
import unittest

import halvex
from halvex._conversions import text_out
from halvex._library import E_BUFFER, E_NOT_FOUND, OK


class GrowingText:
    """A text-out function whose text grows on each call, as when a
    translation is installed between the binding's two calls."""

    __name__ = "growing_text"

    def __init__(self, texts):
        self.texts = [text.encode() for text in texts]
        self.capacities = []

    def __call__(self, buffer, capacity, length):
        text = self.texts[min(len(self.capacities), len(self.texts) - 1)]
        self.capacities.append(capacity)
        length._obj.value = len(text)
        if capacity < len(text) + 1:
            return E_BUFFER
        ctypes.memmove(buffer, text + b"\0", len(text) + 1)
        return OK


class TextOutTest(unittest.TestCase):
    def test_asks_for_the_length_then_passes_that_size(self):
        function = GrowingText(["G\u266f/Ab3"])
        self.assertEqual(text_out(function), "G\u266f/Ab3")
        self.assertEqual(function.capacities, [0, 9])

    def test_asks_again_when_the_text_grew(self):
        function = GrowingText(["Ab3", "Lab3", "La bemol 3"])
        self.assertEqual(text_out(function), "La bemol 3")
        self.assertEqual(function.capacities, [0, 4, 5, 11])

    def test_a_text_that_never_fits_is_an_error(self):
        function = GrowingText([str(n) * n for n in range(1, 30)])
        with self.assertRaises(halvex.HalvexError) as raised:
            text_out(function)
        self.assertEqual(raised.exception.status_name, "HALVEX_E_BUFFER")

    def test_missing_status_answers_none(self):
        def missing(buffer, capacity, length):
            return E_NOT_FOUND

        self.assertIsNone(text_out(missing, missing=E_NOT_FOUND))
        with self.assertRaises(halvex.HalvexError):
            text_out(missing)


if __name__ == "__main__":
    unittest.main()
