import unittest

import halvex

HANDLERS = [
    ("ZeltAiff", "775C126D-5387-4AF8-AA44-2209D40B102A"),
    ("ZeltApe", "071DA83C-BAA2-46FF-992A-C70AD80231F3"),
    ("ZeltAT", "345FFA79-2BDA-42DD-844B-CA7D18FF7A26"),
    ("Quon", "C2254BC4-85B8-428C-8160-E74C5E8C7A5B"),
    ("Sorel", "4DC9F8D1-353D-431D-8651-79507B3ED9AA"),
    ("Fernbridge", "8DCE4400-7F61-4423-8009-5AD4F2570D18"),
    ("ZeltLSF", "CAF0F3DE-96BE-4E2F-85A7-AC6E61310FCB"),
    ("ZeltMF", "AC69A2ED-8AA1-41ED-A952-79F6C155ACAF"),
    ("ZeltMP2", "08E931A6-B7EE-4F0C-8EFA-213C25E9C6DC"),
    ("ZeltMP3", "EA4740A7-E67E-4070-BED8-3BD3727779DB"),
    ("ZeltQT", "01914214-F044-47F7-A43B-5E98267FAFD0"),
    ("ZeltTwoLame", "21FD2336-DCA3-4600-B32D-A51AC5FB3E67"),
    ("ZeltWav", "60DF8553-00C8-4FD7-8A07-6F25E30AB79C"),
]


class HandlerTest(unittest.TestCase):
    def test_every_handler_round_trip(self):
        for index, (name, guid) in enumerate(HANDLERS):
            with self.subTest(name=name):
                self.assertEqual(halvex.native_handler_id(index), guid)
                self.assertEqual(halvex.handler_name(guid), name)
                self.assertEqual(halvex.handler_name(guid.lower()), name)
                self.assertEqual(halvex.handler_id(name), guid)

    def test_misses_answer_none(self):
        for text in ["", "nothing", "zeltwav",
                     "60DF8553-00C8-4FD7-8A07-6F25E30AB79D",
                     "{60DF8553-00C8-4FD7-8A07-6F25E30AB79C}",
                     "60DF8553-00C8-4FD7-8A07-6F25E30AB79C ", "Zelt\u00e9"]:
            with self.subTest(text=text):
                self.assertIsNone(halvex.handler_name(text))
                self.assertIsNone(halvex.handler_id(text))

    def test_refused_arguments(self):
        for index in [-1, 13, 2**31]:
            with self.subTest(index=index):
                with self.assertRaises(ValueError):
                    halvex.native_handler_id(index)
        for text in ["Zelt\0Wav", "\udc80"]:  # a zero, a lone surrogate
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    halvex.handler_id(text)
                with self.assertRaises(ValueError):
                    halvex.handler_name(text)
        with self.assertRaises(TypeError):
            halvex.handler_id(b"ZeltWav")


if __name__ == "__main__":
    unittest.main()
