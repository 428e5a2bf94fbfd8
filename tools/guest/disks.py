"""Disk images with one FAT partition, filled and read with mtools."""

import struct
import subprocess
from pathlib import Path

SECTOR_SIZE = 512
PARTITION_START = 1 << 20
MBR_FAT32 = 0x0C
REMOVABLE_LOADER = "EFI/BOOT/BOOTX64.EFI"
BOOT_MENU_PROGRAM = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")


def run(*command: object, stdin: bytes = b"") -> bytes:
    result = subprocess.run([str(word) for word in command], input=stdin, capture_output=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


class Disk:
    """Paths are like "EFI/BOOT/BOOTX64.EFI". Write only while no guest is using the disk."""

    def __init__(self, image: Path):
        self.image = image

    @classmethod
    def create(cls, image: Path, label: str, *, gpt: bool = False, mebibytes: int = 64) -> "Disk":
        sectors = (mebibytes << 20) // SECTOR_SIZE
        start = PARTITION_START // SECTOR_SIZE
        with image.open("wb") as file:
            if not gpt:
                file.write(struct.pack("<440xI2x4xB3x2I48x2s", 0x56524E31, MBR_FAT32, start, sectors, b"\x55\xAA"))
            file.truncate(2 * PARTITION_START + sectors * SECTOR_SIZE)
        if gpt:
            run("/usr/sbin/sgdisk", f"--new=1:{start}:+{sectors}", "--typecode=1:EF00", image)
        disk = cls(image)
        disk._mtools("mformat", "-F", "-T", sectors, "-h", 64, "-s", 32, "-H", start, "-v", label, "::")
        return disk

    def _mtools(self, tool: str, *arguments: object, stdin: bytes = b"") -> bytes:
        return run(tool, "-i", f"{self.image}@@{PARTITION_START}", *arguments, stdin=stdin)

    def paths(self) -> list[str]:
        """Every file, and every folder with a "/" at its end."""
        try:
            listing = self._mtools("mdir", "-/", "-b", "::")
        except RuntimeError as error:
            if "not found" in str(error):
                return []
            raise
        return [line.removeprefix("::/") for line in listing.decode().splitlines()]

    def read(self, path: str) -> bytes:
        return self._mtools("mtype", f"::/{path}")

    def write(self, path: str, contents: bytes) -> None:
        known = {each.upper() for each in self.paths()}
        for folder in reversed(Path(path).parents[:-1]):
            if f"{folder}/".upper() not in known:
                self._mtools("mmd", f"::/{folder}")
        self._mtools("mcopy", "-o", "-", f"::/{path}", stdin=contents)

    def install_boot_menu(self) -> None:
        """Makes the disk boot systemd-boot, which waits in its menu."""
        self.write(REMOVABLE_LOADER, BOOT_MENU_PROGRAM.read_bytes())
        self.write("loader/loader.conf", b"timeout menu-force\n")
