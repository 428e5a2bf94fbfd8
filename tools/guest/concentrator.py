"""A real PPPoE access concentrator for a guest's network card: Debian's pppoe-server and pppd in a small guest of
their own, which Debian's kernel boots from an initramfs with busybox. The packages are fetched with apt-get and
unpacked, never installed, and kept under .cache/ with the initramfs made of them. The guest offers the service "BIOS" with PAP or CHAP for the account below, gives
10.64.0.2 to its client, and answers name lookups and HTTP connections on 10.64.0.1."""

import fcntl
import gzip
import os
import shutil
import stat
import subprocess
import time
from pathlib import Path

from tools.guest.machine import PROJECT_FOLDER

FOLDER = PROJECT_FOLDER / ".cache" / "concentrator"
PACKAGES = ["pppoe", "ppp", "busybox-static", "libpcap0.8"]
# The metapackage names the distribution's current kernel, whose package is fetched in its place.
KERNEL_PACKAGE = "linux-image-amd64"
MODULES = ["virtio_ring", "virtio", "virtio_pci_modern_dev", "virtio_pci_legacy_dev", "virtio_pci", "failover",
           "net_failover", "virtio_net", "slhc", "ppp_generic", "ppp_async"]
PROGRAMS = ["usr/sbin/pppd", "usr/sbin/pppoe-server", "usr/sbin/pppoe"]
ACCOUNT = b'"vorn-user" * "s3cret-Pw" *\n'
MAC = "02:00:00:00:00:ac"
SERVER_SOURCES = [Path(__file__).parent / "concentrator_files" / name for name in ("name_server.c", "web_server.c")]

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
/bin/web_server &
pppoe-server -I eth0 -S BIOS -L 10.64.0.1 -R 10.64.0.2 -N 1
echo "Concentrator: ready"
sleep 100000
"""


def run_step(description: str, command: list[str], **options) -> subprocess.CompletedProcess:
    """Runs a step of making the concentrator; a failure says which step failed and why."""
    try:
        return subprocess.run(command, check=True, capture_output=True, text=True, **options)
    except (OSError, subprocess.CalledProcessError) as error:
        output = getattr(error, "stderr", None) or str(error)
        raise RuntimeError(f"the concentrator cannot be made: {description} failed:\n{output.strip()}") from None


def kernel_package() -> str:
    listing = run_step(f"asking apt-cache for the kernel of {KERNEL_PACKAGE}",
                       ["apt-cache", "depends", "--important", KERNEL_PACKAGE]).stdout
    for line in listing.splitlines():
        words = line.split()
        if words[:1] == ["Depends:"] and words[1].startswith("linux-image-"):
            return words[1]
    raise RuntimeError(f"the concentrator cannot be made: apt-cache names no kernel for {KERNEL_PACKAGE}")


def fetch_packages(folder: Path) -> Path:
    """The unpacked packages. They are fetched once; a tree is only kept once it is whole."""
    root = folder / "root"
    if root.exists():
        return root
    partial = folder / "root.partial"
    shutil.rmtree(partial, ignore_errors=True)
    debs = folder / "packages"
    debs.mkdir(parents=True, exist_ok=True)
    packages = [*PACKAGES, kernel_package()]
    if not all(any(debs.glob(f"{package}_*.deb")) for package in packages):
        run_step(f"fetching {' '.join(packages)} with apt-get download", ["apt-get", "download", *packages], cwd=debs)
    for package in debs.glob("*.deb"):
        run_step(f"unpacking {package.name}", ["dpkg-deb", "-x", str(package), str(partial)])
    partial.rename(root)
    return root


def kernel_version(root: Path) -> str:
    versions = sorted(folder.name for folder in (root / "lib/modules").iterdir())
    if not versions:
        raise RuntimeError(f"the concentrator cannot be made: no kernel modules in {root}")
    return versions[-1]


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


TRAILER = newc_entry("TRAILER!!!", 0, b"", 0)


def cpio_archive(files: dict[str, tuple[int, bytes]], first_inode: int = 1) -> bytes:
    """The files and their folders, without the trailer."""
    folders = sorted({str(parent) for name in files for parent in Path(name).parents if str(parent) != "."})
    archive = b"".join(newc_entry(name, stat.S_IFDIR | 0o755, b"", inode)
                       for inode, name in enumerate(folders, first_inode))
    return archive + b"".join(newc_entry(name, mode, data, inode)
                              for inode, (name, (mode, data)) in enumerate(sorted(files.items()),
                                                                           first_inode + len(folders)))


def build_initramfs(folder: Path) -> Path:
    root = fetch_packages(folder)
    version = kernel_version(root)
    files: dict[str, tuple[int, bytes]] = {}

    def add(name: str, data: bytes, mode: int = 0o755) -> None:
        files[name] = (stat.S_IFREG | mode, data)

    add("bin/busybox", (root / "bin/busybox").read_bytes())
    for source in SERVER_SOURCES:
        program = folder / source.stem
        run_step(f"compiling {source.name}", ["clang", "-O1", "-static", "-o", str(program), str(source)])
        add(f"bin/{source.stem}", program.read_bytes())
    modules = root / "lib/modules" / version / "kernel"
    for module in MODULES:
        found = next(modules.rglob(f"{module}.ko"), None)
        if found is None:
            raise RuntimeError(f"the concentrator cannot be made: the kernel {version} has no module {module}")
        add(f"lib/modules/{module}.ko", found.read_bytes(), 0o644)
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
    add("init", INIT.format(modules=" ".join(MODULES)).encode())

    initramfs = folder / "initramfs.gz"
    partial = folder / "initramfs.partial"
    partial.write_bytes(gzip.compress(cpio_archive(files) + TRAILER))
    partial.rename(initramfs)
    (folder / "sources").write_text(sources_stamp())
    return initramfs


def sources_stamp() -> str:
    return "".join(path.read_text() for path in [Path(__file__), *SERVER_SOURCES])


def concentrator_files(folder: Path = FOLDER) -> tuple[Path, Path]:
    """The kernel and the initramfs of the concentrator's guest, made once for every test and worker; made again
    when this file or the servers' sources change."""
    folder.mkdir(parents=True, exist_ok=True)
    with open(folder / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        initramfs = folder / "initramfs.gz"
        stamp = folder / "sources"
        if not initramfs.exists() or not stamp.exists() or stamp.read_text() != sources_stamp():
            build_initramfs(folder)
        root = folder / "root"
        return root / "boot" / f"vmlinuz-{kernel_version(root)}", initramfs


class Concentrator:
    """Its own emulator, joined to the guest's card by a socket netdev on two UDP ports of the loopback."""

    def __init__(self, folder: Path, authentication: str, ports: tuple[int, int]) -> None:
        self.folder = folder
        self.log_file = folder / "concentrator.log"
        self.kernel, self.initramfs = concentrator_files()
        self.authentication = authentication
        self.ports = ports
        self.site: dict[str, tuple[int, bytes]] = {}
        self.process: subprocess.Popen | None = None

    def publish(self, path: str, contents: bytes) -> None:
        """A file for the web server, before the start."""
        self.site["www" + path] = (stat.S_IFREG | 0o644, contents)

    def guest_arguments(self) -> list[str]:
        own, guest = self.ports
        return ["-netdev", f"socket,id=lan,udp=127.0.0.1:{own},localaddr=127.0.0.1:{guest}",
                "-device", "virtio-net-pci,netdev=lan,romfile=,mac=52:54:00:12:34:56"]

    @property
    def log(self) -> str:
        return self.log_file.read_text(errors="replace") if self.log_file.exists() else ""

    def start(self, patience: float = 120) -> None:
        own, guest = self.ports
        # The site comes as a second archive behind the shared one; the kernel unpacks both.
        initramfs = self.folder / "concentrator-initramfs.gz"
        initramfs.write_bytes(self.initramfs.read_bytes() + gzip.compress(cpio_archive(self.site, 1000) + TRAILER))
        self.process = subprocess.Popen([
            "qemu-system-x86_64", "-machine", "q35", "-accel", "tcg", "-m", "384", "-nodefaults", "-display", "none",
            "-kernel", str(self.kernel), "-initrd", str(initramfs),
            "-append", f"console=ttyS0 quiet authentication={self.authentication}",
            "-serial", f"file:{self.log_file}",
            "-netdev", f"socket,id=lan,udp=127.0.0.1:{guest},localaddr=127.0.0.1:{own}",
            "-device", f"virtio-net-pci,netdev=lan,mac={MAC},romfile="])
        deadline = time.monotonic() + patience
        while "Concentrator: ready" not in self.log:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise TimeoutError(f"the concentrator did not start; its log ends:\n{self.log[-2000:]}")
            time.sleep(0.2)

    def stop(self) -> None:
        if self.process:
            self.process.kill()
            self.process.wait()
