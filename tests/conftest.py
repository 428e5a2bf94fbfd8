import shutil
from collections.abc import Iterator

import pytest

from tools.guest.guest import Guest
from tools.guest.machine import PROJECT_FOLDER

KEPT_FOLDER = PROJECT_FOLDER / "build" / "guest-tests"
LOG_TAIL = 4000


@pytest.fixture
def guest(request: pytest.FixtureRequest, tmp_path) -> Iterator[Guest]:
    """A machine with fresh flash and no disks, not yet powered on. Its last screen and its log are kept."""
    machine = Guest(tmp_path)
    yield machine
    kept = KEPT_FOLDER / request.node.name.replace("/", "_")
    kept.parent.mkdir(parents=True, exist_ok=True)
    try:
        if machine.is_on:
            machine.screenshot().save(f"{kept}.png")
    finally:
        machine.power_off()
    if machine.log_file.exists():
        shutil.copyfile(machine.log_file, f"{kept}.log")
        print(f"The screen and the log are kept as {kept}.*; the log ends:\n{machine.log[-LOG_TAIL:]}")
