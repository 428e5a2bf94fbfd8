"""A real PPPoE access concentrator for a guest's network card: Debian's pppoe-server and pppd in a small guest of
their own, which Debian's kernel boots from an initramfs with busybox. The packages are fetched with apt-get and
unpacked, never installed. The guest offers the service "BIOS" with PAP or CHAP for the account below, gives
10.64.0.2 to its client, and answers name lookups and HTTP connections on 10.64.0.1."""

import gzip
import os
import stat
import subprocess
import time
from pathlib import Path

from tools.guest.machine import PROJECT_FOLDER

FOLDER = PROJECT_FOLDER / "build" / "concentrator"
PACKAGES = ["pppoe", "ppp", "busybox-static", "libpcap0.8", "linux-image-6.1.0-59-amd64"]
KERNEL_VERSION = "6.1.0-59-amd64"
MODULES = ["virtio_ring", "virtio", "virtio_pci_modern_dev", "virtio_pci_legacy_dev", "virtio_pci", "failover",
           "net_failover", "virtio_net", "slhc", "ppp_generic", "ppp_async"]
PROGRAMS = ["usr/sbin/pppd", "usr/sbin/pppoe-server", "usr/sbin/pppoe"]
ACCOUNT = b'"vorn-user" * "s3cret-Pw" *\n'
MAC = "02:00:00:00:00:ac"
NAME_SERVER_SOURCE = Path(__file__).parent / "concentrator_files" / "name_server.c"

INIT = """#!/bin/busybox sh
/bin/busybox --install -s /bin
mkdir -p /proc /sys /dev /tmp /var/run
mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev
mkdir -p /dev/pts; mount -t devpts devpts /dev/pts
for module in {modules}; do insmod /lib/modules/$module.ko; done
[ -e /dev/ppp ] || mknod /dev/ppp c 108 0
AUTHENTICATION=require-pap
grep -q authentication=chap /proc/cmdline && AUTHENTICATION=require-chap
printf "%s\\nms-dns 10.64.0.1\\nlcp-echo-interval 0\\nlogfile /dev/console\\ndebug\\n" $AUTHENTICATION \\
    > /etc/ppp/pppoe-server-options
ip link set lo up; ip link set eth0 up
/bin/name_server &
httpd -p 80 -h /www
pppoe-server -I eth0 -S BIOS -L 10.64.0.1 -R 10.64.0.2 -N 1
echo "Concentrator: ready"
sleep 100000
"""


def fetch_packages(folder: Path) -> Path:
    """The unpacked packages; they are fetched once."""
    root = folder / "root"
    if (root / "usr/sbin/pppoe-server").exists():
        return root
    debs = folder / "packages"
    debs.mkdir(parents=True, exist_ok=True)
    subprocess.run(["apt-get", "download", *PACKAGES], cwd=debs, check=True, capture_output=True)
    for package in debs.glob("*.deb"):
        subprocess.run(["dpkg-deb", "-x", str(package), str(root)], check=True)
    return root


def libraries_of(root: Path, program: Path) -> set[str]:
    environment = dict(os.environ, LD_LIBRARY_PATH=str(root / "usr/lib/x86_64-linux-gnu"))
    listing = subprocess.run(["ldd", str(program)], capture_output=True, text=True, env=environment).stdout
    libraries = set()
    for line in listing.splitlines():
        words = line.split()
        if "=>" in words and words[2].startswith("/"):
            libraries.add(words[2])
        elif words and words[0].startswith("/"):
            libraries.add(words[0])
    return libraries


def newc_entry(name: str, mode: int, data: bytes, inode: int) -> bytes:
    encoded = name.encode() + b"\0"
    fields = [inode, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(encoded), 0]
    header = b"070701" + b"".join(b"%08X" % field for field in fields)
    return header + encoded + b"\0" * (-(len(header) + len(encoded)) % 4) + data + b"\0" * (-len(data) % 4)


def build_initramfs(folder: Path = FOLDER) -> tuple[Path, Path]:
    """The kernel and the initramfs of the concentrator's guest."""
    root = fetch_packages(folder)
    server = folder / "name_server"
    subprocess.run(["clang", "-O1", "-static", "-o", str(server), str(NAME_SERVER_SOURCE)], check=True)
    files: dict[str, tuple[int, bytes]] = {}

    def add(name: str, data: bytes, mode: int = 0o755) -> None:
        files[name] = (stat.S_IFREG | mode, data)

    add("bin/busybox", (root / "bin/busybox").read_bytes())
    add("bin/name_server", server.read_bytes())
    modules = root / "lib/modules" / KERNEL_VERSION / "kernel"
    for module in MODULES:
        add(f"lib/modules/{module}.ko", next(modules.rglob(f"{module}.ko")).read_bytes(), 0o644)
    libraries: set[str] = set()
    for program in PROGRAMS:
        add(program, (root / program).read_bytes())
        libraries |= libraries_of(root, root / program)
    for library in libraries:
        target = "lib64/ld-linux-x86-64.so.2" if "ld-linux" in library else f"lib/x86_64-linux-gnu/{Path(library).name}"
        add(target, Path(os.path.realpath(library)).read_bytes())
    for secrets in ("pap-secrets", "chap-secrets"):
        add(f"etc/ppp/{secrets}", ACCOUNT, 0o600)
    add("etc/ppp/options", b"", 0o644)
    add("etc/passwd", b"root:x:0:0:root:/:/bin/sh\n", 0o644)
    add("www/index.html", b"update server\n", 0o644)
    add("init", INIT.format(modules=" ".join(MODULES)).encode())

    folders = sorted({str(parent) for name in files for parent in Path(name).parents if str(parent) != "."})
    archive = b"".join(newc_entry(name, stat.S_IFDIR | 0o755, b"", inode) for inode, name in enumerate(folders, 1))
    archive += b"".join(newc_entry(name, mode, data, inode)
                        for inode, (name, (mode, data)) in enumerate(sorted(files.items()), len(folders) + 1))
    archive += newc_entry("TRAILER!!!", 0, b"", 0)
    initramfs = folder / "initramfs.gz"
    initramfs.write_bytes(gzip.compress(archive))
    return root / "boot" / f"vmlinuz-{KERNEL_VERSION}", initramfs


class Concentrator:
    """Its own emulator, joined to the guest's card by a socket netdev on two UDP ports of the loopback."""

    def __init__(self, folder: Path, authentication: str, ports: tuple[int, int]) -> None:
        self.log_file = folder / "concentrator.log"
        self.kernel, self.initramfs = build_initramfs()
        self.authentication = authentication
        self.ports = ports
        self.process: subprocess.Popen | None = None

    def guest_arguments(self) -> list[str]:
        own, guest = self.ports
        return ["-netdev", f"socket,id=lan,udp=127.0.0.1:{own},localaddr=127.0.0.1:{guest}",
                "-device", "virtio-net-pci,netdev=lan,romfile=,mac=52:54:00:12:34:56"]

    @property
    def log(self) -> str:
        return self.log_file.read_text(errors="replace") if self.log_file.exists() else ""

    def start(self, patience: float = 120) -> None:
        own, guest = self.ports
        self.process = subprocess.Popen([
            "qemu-system-x86_64", "-machine", "q35", "-accel", "tcg", "-m", "384", "-nodefaults", "-display", "none",
            "-kernel", str(self.kernel), "-initrd", str(self.initramfs),
            "-append", f"console=ttyS0 quiet authentication={self.authentication}",
            "-serial", f"file:{self.log_file}",
            "-netdev", f"socket,id=lan,udp=127.0.0.1:{guest},localaddr=127.0.0.1:{own}",
            "-device", f"virtio-net-pci,netdev=lan,mac={MAC},romfile="])
        deadline = time.monotonic() + patience
        while "Concentrator: ready" not in self.log:
            if time.monotonic() > deadline:
                raise TimeoutError(f"the concentrator did not start; its log ends:\n{self.log[-2000:]}")
            time.sleep(0.2)

    def stop(self) -> None:
        if self.process:
            self.process.kill()
            self.process.wait()
