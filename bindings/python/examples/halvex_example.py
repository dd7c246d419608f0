"""Shows a note, a handler and a lifecycle subscription."""

import halvex

note, octave = halvex.note_from_frequency(466.16)
print(f"466.16 Hz is {halvex.note_name(note, octave, flats_only=True)}")
print(f"ZeltWav is {halvex.handler_id('ZeltWav')}")
print(f"unknown handler: {halvex.handler_name('nothing')}")

token = halvex.subscribe_app_state(lambda state: print(f"state {state}"))
try:
    halvex.notify_app_state_changed(halvex.AppState.RUNNING)
    print(f"event loop running: {halvex.is_event_loop_running()}")
finally:
    halvex.unsubscribe(token)

try:
    halvex.native_handler_id(13)
except ValueError as error:
    print(f"refused: {error}")
