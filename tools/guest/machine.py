"""The emulated machine that stands for the reference board."""

import shutil
from dataclasses import dataclass, field
from pathlib import Path

from tools.guest.disks import Disk
from tools.guest.variable_store import VariableStore

PROJECT_FOLDER = Path(__file__).resolve().parents[2]
FIRMWARE_BUILD = PROJECT_FOLDER / "build" / "firmware"
STOCK_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
STOCK_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")


def option_path(path: Path) -> str:
    """A comma would end the value in one of the emulator's options."""
    return str(path).replace(",", ",,")


@dataclass
class Machine:
    """Its flash, its disks and its log are files in `folder`."""

    folder: Path
    launcher: Path = FIRMWARE_BUILD / "launcher.efi"
    stick: Disk | None = None
    disk: Disk | None = None
    # More arguments for the emulator, such as a network card.
    extra_arguments: list[str] = field(default_factory=list)
    # What goes before the emulator's command, such as entering a network namespace.
    command_prefix: list[str] = field(default_factory=list)

    def __post_init__(self) -> None:
        self.folder.mkdir(parents=True, exist_ok=True)
        self.log_file = self.folder / "serial.log"
        self.variables = VariableStore(self.folder / "variables.fd")
        if not self.variables.flash.exists():
            shutil.copyfile(STOCK_VARIABLES, self.variables.flash)

    def add_stick(self) -> Disk:
        self.stick = Disk.create(self.folder / "stick.img", "STICK")
        return self.stick

    def add_disk(self) -> Disk:
        self.disk = Disk.create(self.folder / "disk.img", "SYSTEM", gpt=True)
        return self.disk

    def command(self) -> list[str]:
        command = [
            *self.command_prefix, "qemu-system-x86_64", "-name", "Vorn Setup",
            "-machine", "q35", "-accel", "tcg", "-cpu", "max", "-m", "512",
            "-nodefaults", "-device", "VGA",
            "-drive", f"if=pflash,format=raw,readonly=on,file={option_path(STOCK_CODE)}",
            "-drive", f"if=pflash,format=raw,file={option_path(self.variables.flash)}",
            "-device", "qemu-xhci", "-device", "usb-tablet",
            "-serial", f"file:{self.log_file}",
            "-kernel", str(self.launcher),
        ]
        if self.stick:
            command += ["-drive", f"if=none,id=stick,format=raw,file={option_path(self.stick.image)}",
                        "-device", "usb-storage,id=stick,drive=stick,removable=on"]
        if self.disk:
            command += ["-drive", f"if=none,id=disk,format=raw,file={option_path(self.disk.image)}",
                        "-device", "ide-hd,drive=disk,bus=ide.0,model=VORN SSD 64M"]
        return command + self.extra_arguments
