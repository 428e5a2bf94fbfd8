"""How quickly setup answers in the guest, under emulation."""

import time
from statistics import median

from tools.bench import report_figure
from tools.guest.guest import Guest
from tools.guest.setup_screens import FORM_AREA

KEYS = 6


def test_start_of_the_front_end_and_a_key_to_its_pixels(tmp_path):
    guest = Guest(tmp_path)
    guest.power_on()
    try:
        guest.wait_for_log("Board: handing over")
        guest.press_until_log("delete", "Setup: started")
        start = time.monotonic()
        guest.wait_for_log("Setup: ready")
        report_figure("front end's start to its painted screen", time.monotonic() - start, 2, "s")

        def key_to_pixels(key: str) -> float:
            before = guest.wait_for_still_screen(FORM_AREA)
            start = time.monotonic()
            # Straight to the emulator: the helper for keys waits after each.
            guest.monitor.execute("input-send-event", events=[
                {"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": key}}} for down in (True, False)])
            guest.wait_for_change(before, FORM_AREA)
            return time.monotonic() - start

        delays = [key_to_pixels("down" if press % 2 == 0 else "up") for press in range(KEYS)]
        report_figure("a key to its pixels, screenshot included", median(delays) * 1000, 100, "ms")
    finally:
        guest.power_off()
