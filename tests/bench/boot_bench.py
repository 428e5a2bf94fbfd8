"""What the setup driver adds to a boot that does not wait."""

import time
from statistics import median

from tools.bench import report_figure
from tools.guest.guest import Guest
from tools.guest.variable_store import KEPT_VARIABLE_GUID

BOOTS = 3


def test_time_from_hand_over_to_the_loader(tmp_path):
    guest = Guest(tmp_path)
    guest.add_boot_program("loader_probe_app")

    def boot() -> float:
        guest.power_on()
        try:
            guest.wait_for_log("Board: handing over")
            start = time.monotonic()
            guest.wait_for_log("Probe: BootCurrent")
            took = time.monotonic() - start
            # The loader writes variables; the emulator does not quit in the middle of a flash write.
            guest.wait_for_log("Probe: done")
            return took
        finally:
            guest.power_off()

    def boot_without_time_out() -> float:
        guest.variables.set("Timeout", KEPT_VARIABLE_GUID, bytes(2))
        return boot()

    boot()  # stores the first-start settings
    report_figure("hand-over to the loader's start", median(boot_without_time_out() for _ in range(BOOTS)), 1, "s")
