"""Starts the reference board for a person to use. Its settings and disks are kept in the folder guest/."""

import os
import socket
import sys

from tools.guest.disks import Disk
from tools.guest.machine import FIRMWARE_BUILD, PROJECT_FOLDER, Machine

FIRST_VNC_PORT = 5900
VNC_DISPLAYS = 100
# It gets an address by DHCP, and reaches nothing beyond the emulator.
NETWORK_CARD = ["-netdev", "user,id=lan,restrict=on", "-device", "virtio-net-pci,netdev=lan,romfile="]


def plug_in_disks(machine: Machine) -> None:
    stick, disk = machine.folder / "stick.img", machine.folder / "disk.img"
    if not stick.exists():
        machine.add_stick().write("SAMPLE-3901.CAP", (FIRMWARE_BUILD / "sample_update.cap").read_bytes())
    if not disk.exists():
        machine.add_disk().install_boot_menu()
    machine.stick, machine.disk = Disk(stick), Disk(disk)


def free_vnc_display() -> int:
    for display in range(VNC_DISPLAYS):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", FIRST_VNC_PORT + display))
            except OSError:
                continue
            return display
    sys.exit("error: there is no display, and every VNC port is taken")


def choose_display() -> list[str]:
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        # The window's own menu would take F10.
        return ["-display", "gtk,show-menubar=off"]
    display = free_vnc_display()
    print(f"There is no display. Connect a VNC viewer to 127.0.0.1:{FIRST_VNC_PORT + display}; Ctrl+C ends the guest.")
    return ["-vnc", f"127.0.0.1:{display}"]


def main() -> None:
    machine = Machine(PROJECT_FOLDER / "guest")
    plug_in_disks(machine)
    command = machine.command() + NETWORK_CARD + choose_display()
    print(f"Press DEL at the logo to enter setup. The debug log is {machine.log_file}.", flush=True)
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
