import ctypes
import unittest

import halvex
from halvex._conversions import FIRST_CAPACITY, text_out, text_out_or_none
from halvex._library import native
from halvex._statuses import E_BUFFER, E_NOT_FOUND, OK


class GrowingText:
    """A text-out function whose text grows on each call, as when a
    translation is installed between the binding's calls."""

    __name__ = "growing_text"

    def __init__(self, texts):
        self.texts = [text.encode() for text in texts]
        self.capacities = []
        self.arguments = []

    def __call__(self, *arguments):
        *leading, buffer, capacity, length = arguments
        text = self.texts[min(len(self.capacities), len(self.texts) - 1)]
        self.capacities.append(capacity)
        self.arguments.append(leading)
        length.value = len(text)
        if capacity < len(text) + 1:
            return E_BUFFER
        ctypes.memmove(buffer, text + b"\0", len(text) + 1)
        return OK


class TextOutTest(unittest.TestCase):
    def test_one_call_when_the_text_fits(self):
        for text in ["", "G\u266f/Ab3", "x" * (FIRST_CAPACITY - 1)]:
            with self.subTest(length=len(text)):
                function = GrowingText([text])
                self.assertEqual(text_out(function), text)
                self.assertEqual(function.capacities, [FIRST_CAPACITY])

    def test_a_longer_text_is_asked_for_with_its_length(self):
        long = "\u266f" * FIRST_CAPACITY  # three bytes each
        function = GrowingText([long])
        self.assertEqual(text_out(function), long)
        self.assertEqual(function.capacities,
                         [FIRST_CAPACITY, 3 * FIRST_CAPACITY + 1])

    def test_the_public_calls_ask_for_a_longer_text(self):
        long = "\u266f" * FIRST_CAPACITY
        cases = [("halvex_note_name", lambda: halvex.note_name(0, 4, True),
                  [0, 4, 1]),
                 ("halvex_handler_name_from_id",
                  lambda: halvex.handler_name("id"), [b"id"])]
        halvex.version()  # loads the library, whose functions are replaced
        for name, call, leading in cases:
            with self.subTest(function=name):
                function = GrowingText([long])
                real, native.__dict__[name] = native.__dict__[name], function
                try:
                    self.assertEqual(call(), long)
                finally:
                    native.__dict__[name] = real
                self.assertEqual(function.capacities,
                                 [FIRST_CAPACITY, 3 * FIRST_CAPACITY + 1])
                self.assertEqual(function.arguments, [leading, leading])

    def test_asks_again_when_the_text_grew(self):
        texts = ["a" * n for n in [200, 201, 300]]
        function = GrowingText(texts)
        self.assertEqual(text_out(function), texts[-1])
        self.assertEqual(function.capacities, [FIRST_CAPACITY, 201, 202, 301])

    def test_a_text_that_never_fits_is_an_error(self):
        function = GrowingText(["y" * (FIRST_CAPACITY + n) for n in range(30)])
        with self.assertRaises(halvex.HalvexError) as raised:
            text_out(function)
        self.assertEqual(raised.exception.status_name, "HALVEX_E_BUFFER")

    def test_missing_status_answers_none(self):
        def missing(buffer, capacity, length):
            return E_NOT_FOUND

        self.assertIsNone(text_out_or_none(missing, missing=E_NOT_FOUND))
        with self.assertRaises(halvex.HalvexError):
            text_out(missing)


if __name__ == "__main__":
    unittest.main()
