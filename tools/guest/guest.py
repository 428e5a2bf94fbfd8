"""A machine under remote control: keys, pointer, screenshots, the serial log and resets.

    guest = Guest(folder)
    guest.add_disk().install_boot_menu()
    guest.power_on()
    guest.wait_for_log("Board: handing over")
    guest.press("delete")
    guest.wait_for_still_screen().save("setup.png")
    guest.power_off()
"""

import contextlib
import re
import socket
import subprocess
import time
import uuid
from collections.abc import Callable
from typing import TypeVar

from PIL import Image, ImageChops

from tools.guest.disks import REMOVABLE_LOADER
from tools.guest.machine import FIRMWARE_BUILD, Machine
from tools.guest.monitor import Monitor
from tools.image.elf import Elf
from tools.image.pe import make_pe
from tools.image.volume import make_program_file, make_raw_files, make_volume

Box = tuple[int, int, int, int]
Point = tuple[int, int]
Result = TypeVar("Result")

# Generous, because guests share the processors; a wait ends as soon as its condition holds.
PATIENCE = 120.0
POLL_INTERVAL = 0.03
# The firmware polls its keyboard and tablet, and their queues are short.
INPUT_INTERVAL = 0.06
TABLET_RANGE = 0x8000

TERMINAL_ESCAPE = re.compile(r"\x1b\[[0-9;=?]*[A-Za-z]")
CRASH = re.compile(r"!!!! X64 Exception.*|Halted: .*")

PLAIN_KEYS = {" ": "spc", "\n": "ret", "-": "minus", "=": "equal", ".": "dot", ",": "comma", "/": "slash",
              "\\": "backslash", ";": "semicolon", "'": "apostrophe"}
SHIFTED_KEYS = {"_": "minus", "+": "equal", ":": "semicolon", "?": "slash", **dict(zip("!@#$%^&*()", "1234567890"))}


class GuestError(AssertionError):
    """The guest crashed, or did not do what was waited for."""


def key_for(character: str) -> str:
    if character in SHIFTED_KEYS or character.isupper():
        return "shift-" + SHIFTED_KEYS.get(character, character.lower())
    return PLAIN_KEYS.get(character, character)


def same_pixels(first: Image.Image, second: Image.Image) -> bool:
    return first.size == second.size and ImageChops.difference(first, second).getbbox() is None


def guest_program(name: str) -> bytes:
    """The image of tests/guest/programs/NAME.cpp."""
    return (FIRMWARE_BUILD / "tests" / f"{name}.efi").read_bytes()


class Guest(Machine):
    _process: subprocess.Popen | None = None
    monitor: Monitor
    _log_position = 0

    # Before power-on

    def add_drivers(self, *names: str) -> None:
        """Puts test drivers into the volume, where they start after the board's driver and the setup driver."""
        files = [(FIRMWARE_BUILD / "board" / f"{name}.ffs").read_bytes() for name in ("BoardDriver", "SetupDriver")]
        files += [make_program_file(uuid.uuid5(uuid.NAMESPACE_OID, name), "driver", name, guest_program(name))
                  for name in names]
        volume = make_volume(files + make_raw_files(FIRMWARE_BUILD / "generated" / "firmware_files"))
        self.launcher = self.folder / "launcher.efi"
        self.launcher.write_bytes(make_pe(Elf(FIRMWARE_BUILD / "board" / "Launcher.elf"), "application", volume=volume))

    def add_boot_program(self, name: str) -> None:
        """Makes a test application the loader on the SATA disk."""
        (self.disk or self.add_disk()).write(REMOVABLE_LOADER, guest_program(name))

    # Power

    def power_on(self) -> None:
        self.log_file.write_bytes(b"")
        self._log_position = 0
        ours, theirs = socket.socketpair()
        with ours, theirs:
            self._process = subprocess.Popen(
                ["setpriv", "--pdeathsig", "KILL", *self.command(), "-display", "none",
                 "-chardev", f"socket,id=monitor,fd={theirs.fileno()}", "-mon", "monitor,mode=control"],
                pass_fds=[theirs.fileno()], stdin=subprocess.DEVNULL)
            theirs.close()
            ours.settimeout(PATIENCE)
            self.monitor = Monitor(ours)

    def power_off(self) -> None:
        if self.is_on:
            with contextlib.suppress(ConnectionError):
                self.monitor.execute("quit")
            self._process.wait()

    @property
    def is_on(self) -> bool:
        return self._process is not None and self._process.poll() is None

    def reset(self) -> None:
        """Presses the reset button. Variables and disks stay."""
        self._log_position = len(self.log)
        self.monitor.execute("system_reset")

    def reset_count(self) -> int:
        self.monitor.execute("query-status")
        return self.monitor.events.count("RESET")

    def pull_stick(self) -> None:
        self.monitor.execute("device_del", id="stick")

    # Waiting

    @property
    def log(self) -> str:
        """The serial output since power-on: the debug log, and a copy of the text console."""
        text = self.log_file.read_bytes().decode(errors="replace").replace("\r", "")
        return TERMINAL_ESCAPE.sub("", text)

    def wait_until(self, condition: Callable[[], Result], what: str, patience: float = PATIENCE) -> Result:
        deadline = time.monotonic() + patience
        while not (result := condition()):
            if crash := CRASH.search(self.log):
                raise GuestError(f"while waiting for {what}: {crash[0]}")
            if not self.is_on:
                raise GuestError(f"the guest ended while waiting for {what}")
            if time.monotonic() > deadline:
                raise GuestError(f"waited {patience:.0f} s for {what}")
            time.sleep(POLL_INTERVAL)
        return result

    def find_in_log(self, pattern: str) -> re.Match | None:
        """Searches behind the last match, and moves on to the end of this one."""
        match = re.compile(pattern).search(self.log, self._log_position)
        if match:
            self._log_position = match.end()
        return match

    def wait_for_log(self, pattern: str, patience: float = PATIENCE) -> re.Match:
        return self.wait_until(lambda: self.find_in_log(pattern), f"{pattern!r} in the log", patience)

    def wait_for_screen(self, condition: Callable[[Image.Image], object], what: str) -> Image.Image:
        return self.wait_until(lambda: screen if condition(screen := self.screenshot()) else None, what)

    def wait_for_change(self, before: Image.Image, area: Box | None = None) -> Image.Image:
        return self.wait_for_screen(lambda screen: not same_pixels(screen.crop(area), before.crop(area)),
                                    "the screen to change")

    def wait_for_still_screen(self, area: Box | None = None, seconds: float = 0.5) -> Image.Image:
        """Waits until the area has not changed for so long. Leave clocks and live readings outside it."""
        last, since = self.screenshot(), time.monotonic()

        def is_still(screen: Image.Image) -> bool:
            nonlocal last, since
            if not same_pixels(screen.crop(area), last.crop(area)):
                last, since = screen, time.monotonic()
            return time.monotonic() - since >= seconds

        return self.wait_for_screen(is_still, "the screen to come to rest")

    def screenshot(self) -> Image.Image:
        path = self.folder / "screen.ppm"
        self.monitor.execute("screendump", filename=str(path))
        with Image.open(path) as picture:
            return picture.convert("RGB")

    # Input

    def _send(self, *events: dict) -> None:
        self.monitor.execute("input-send-event", events=list(events))
        time.sleep(INPUT_INTERVAL)

    def press(self, *keys: str) -> None:
        """Keys have the emulator's names: "ret", "esc", "delete", "f10", "down", "a", and "ctrl-f2" for a chord."""
        for chord in keys:
            codes = chord.split("-")
            strokes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
            self._send(*({"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": code}}}
                         for code, down in strokes))

    def type_text(self, text: str) -> None:
        self.press(*map(key_for, text))

    def press_until_log(self, key: str, pattern: str) -> re.Match:
        """Taps a key as a person does at power-on."""
        return self.wait_until(lambda: self.find_in_log(pattern) or self.press(key), f"{pattern!r} in the log")

    def move_pointer(self, x: int, y: int) -> None:
        axes = zip("xy", (x, y), self.screenshot().size)
        self._send(*({"type": "abs", "data": {"axis": axis, "value": (2 * value + 1) * TABLET_RANGE // (2 * extent)}}
                     for axis, value, extent in axes))

    def set_button(self, down: bool, button: str = "left") -> None:
        self._send({"type": "btn", "data": {"down": down, "button": button}})

    def click(self, x: int, y: int, button: str = "left") -> None:
        """`button` is "left", "right", "middle", "wheel-up" or "wheel-down"."""
        self.move_pointer(x, y)
        self.set_button(True, button)
        self.set_button(False, button)

    def double_click(self, x: int, y: int) -> None:
        """Two clicks as a person makes them: quickly, and with no move between them."""
        self.move_pointer(x, y)
        for _ in range(2):
            self.set_button(True)
            self.set_button(False)

    def drag(self, start: Point, end: Point, steps: int = 8) -> None:
        self.move_pointer(*start)
        self.set_button(True)
        for step in range(1, steps + 1):
            self.move_pointer(*(first + (last - first) * step // steps for first, last in zip(start, end)))
        self.set_button(False)
