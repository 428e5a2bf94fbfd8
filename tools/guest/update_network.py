"""A network of a guest's own, with servers that we did not write: dnsmasq hands out addresses and answers names, and
nginx serves the update server's files. Everything lives in a network namespace, so no packet leaves the machine.

    with UpdateNetwork(guest.folder / "network") as network:
        network.publish("/updates/private/VORN-K770-MAXI.idx", index)
        network.attach(guest)
        guest.power_on()

The guest's card hangs on a tap device in the namespace. The name server and the board's built-in resolver sit on
that link; the web server's address is the namespace's own, off the link, so that the guest reaches it only through its
gateway.
"""

import itertools
import os
import re
import signal
import subprocess
import time
from pathlib import Path

from tools.guest.machine import Machine

GATEWAY = "192.0.2.1"
# The built-in resolver of the board's default build settings.
BUILT_IN_RESOLVER = "192.0.2.53"
# A name server on the link that takes questions and never answers.
SILENT_NAME_SERVER = "192.0.2.9"
FIRST_LEASE = "192.0.2.100"
LAST_LEASE = "192.0.2.150"
WEB_SERVER = "198.51.100.80"
PREFIX_LENGTH = 24
STARTUP_PATIENCE = 10.0
# Those of the board's default build settings.
UPDATE_SERVER_NAMES = ["update-private.vorn.example", "update.vorn.example"]
CONTENT_SERVER_NAME = "content.vorn.example"

# The card of the emulator, on the tap device, without a boot ROM of its own.
CARD = ["-device", "virtio-net-pci,netdev=lan,romfile=", "-netdev", "tap,id=lan,ifname=tap0,script=no,downscript=no"]

_names = itertools.count()


def run(*command: str) -> None:
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


class UpdateNetwork:
    def __init__(self, folder: Path, *, aliased: bool = False, silent_resolver: bool = False) -> None:
        """With `aliased` the update servers' names are aliases of the content server's name, so that an answer has a
        CNAME record before the address. With `silent_resolver` the built-in resolver is as silent as the silent name
        server."""
        self.folder = folder
        self.site = folder / "site"
        self.aliased = aliased
        self.silent_resolver = silent_resolver
        self.namespace = f"vorn-update-{os.getpid()}-{next(_names)}"
        self._servers: list[subprocess.Popen] = []

    # Before the guest starts

    def publish(self, path: str, contents: bytes) -> None:
        file = self.site / path.lstrip("/")
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(contents)

    def attach(self, guest: Machine) -> None:
        guest.command_prefix = ["ip", "netns", "exec", self.namespace]
        guest.extra_arguments += CARD

    # What the servers saw

    def requests(self) -> list[tuple[str, str, str]]:
        """(connection number, request line, the request's headers as the server read them) of each request."""
        log = self.folder / "access.log"
        lines = log.read_text().splitlines() if log.exists() else []
        return [tuple(line.split("\t", 2)) for line in lines]

    def queries(self) -> list[str]:
        """The names whose address the name server was asked for, in order. Only the built-in resolver's address and
        the gateway's have a name server behind them."""
        log = self.folder / "dnsmasq.log"
        text = log.read_text() if log.exists() else ""
        return re.findall(r"query\[A\] (\S+) from ", text)

    def unanswered(self, server: str) -> int:
        """How many datagrams a silent name server received."""
        log = self.folder / "silent.log"
        lines = log.read_text().splitlines() if log.exists() else []
        return sum(line.split()[0] == server for line in lines)

    def leases(self) -> str:
        leases = self.folder / "leases"
        return leases.read_text() if leases.exists() else ""

    # Life

    def __enter__(self) -> "UpdateNetwork":
        self.folder.mkdir(parents=True, exist_ok=True)
        self.site.mkdir(exist_ok=True)
        if os.geteuid() != 0:
            raise PermissionError("the update network is a network namespace of its own, which only root may make")
        run("ip", "netns", "add", self.namespace)
        try:
            self._build_links()
            self._start_name_server()
            self._start_silent_name_servers()
            self._start_web_server()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_) -> None:
        for server in self._servers:
            server.send_signal(signal.SIGTERM)
        for server in self._servers:
            try:
                server.wait(timeout=STARTUP_PATIENCE)
            except subprocess.TimeoutExpired:
                server.kill()
        subprocess.run(["ip", "netns", "del", self.namespace], check=False)

    def _inside(self, *command: str) -> list[str]:
        return ["ip", "netns", "exec", self.namespace, *command]

    def _build_links(self) -> None:
        run(*self._inside("ip", "link", "set", "lo", "up"))
        run(*self._inside("ip", "tuntap", "add", "tap0", "mode", "tap"))
        for address in (GATEWAY, BUILT_IN_RESOLVER, SILENT_NAME_SERVER):
            run(*self._inside("ip", "address", "add", f"{address}/{PREFIX_LENGTH}", "dev", "tap0"))
        run(*self._inside("ip", "link", "set", "tap0", "up"))
        # Not on the guest's link: the guest reaches it only through its gateway.
        run(*self._inside("ip", "address", "add", f"{WEB_SERVER}/32", "dev", "lo"))

    def _start(self, *command: str, ready: Path) -> None:
        server = subprocess.Popen(self._inside(*command), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=open(self.folder / f"{Path(command[0]).name}.err", "wb"))
        self._servers.append(server)
        deadline = time.monotonic() + STARTUP_PATIENCE
        while not ready.exists():
            if server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{command[0]} did not start; see {self.folder}")
            time.sleep(0.05)

    def _start_name_server(self) -> None:
        if self.aliased:
            records = [f"--host-record={CONTENT_SERVER_NAME},{WEB_SERVER}",
                       *(f"--cname={name},{CONTENT_SERVER_NAME}" for name in UPDATE_SERVER_NAMES)]
        else:
            records = [f"--host-record={name},{WEB_SERVER}" for name in UPDATE_SERVER_NAMES]
        self._start(
            "dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv", "--no-hosts",
            "--bind-interfaces", f"--listen-address={GATEWAY}",
            *([] if self.silent_resolver else [f"--listen-address={BUILT_IN_RESOLVER}"]), "--log-queries=extra",
            f"--log-facility={self.folder / 'dnsmasq.log'}", f"--pid-file={self.folder / 'dnsmasq.pid'}",
            f"--dhcp-range={FIRST_LEASE},{LAST_LEASE},255.255.255.0,1h", f"--dhcp-option=option:router,{GATEWAY}",
            f"--dhcp-option=option:dns-server,{GATEWAY}", f"--dhcp-leasefile={self.folder / 'leases'}",
            *records, ready=self.folder / "dnsmasq.pid")

    def _start_silent_name_servers(self) -> None:
        """They only note what reaches them."""
        servers = [SILENT_NAME_SERVER, *([BUILT_IN_RESOLVER] if self.silent_resolver else [])]
        log = self.folder / "silent.log"
        ready = self.folder / "silent.ready"
        self._start("python3", "-c", f"""
import select, socket
from pathlib import Path
sinks = []
for address in {servers!r}:
    sinks.append(socket.socket(socket.AF_INET, socket.SOCK_DGRAM))
    sinks[-1].bind((address, 53))
Path("{ready}").touch()
while True:
    for sink in select.select(sinks, [], [])[0]:
        data, sender = sink.recvfrom(512)
        with open("{log}", "a") as file:
            print(sink.getsockname()[0], sender[0], data.hex(), file=file, flush=True)
""", ready=ready)

    def _start_web_server(self) -> None:
        folder = self.folder
        (folder / "nginx.conf").write_text(f"""
daemon off;
user root;
pid {folder / 'nginx.pid'};
error_log {folder / 'nginx-error.log'} info;
events {{}}
http {{
    log_format requests "$connection\\t$request\\t$http_accept|$http_accept_encoding|$http_host|$http_connection";
    access_log {folder / 'access.log'} requests;
    client_body_temp_path {folder / 'body'};
    proxy_temp_path {folder / 'proxy'};
    fastcgi_temp_path {folder / 'fastcgi'};
    uwsgi_temp_path {folder / 'uwsgi'};
    scgi_temp_path {folder / 'scgi'};
    default_type application/octet-stream;
    server {{
        listen {WEB_SERVER}:80;
        root {self.site};
    }}
}}
""")
        self._start("nginx", "-c", str(folder / "nginx.conf"), "-p", str(folder), ready=folder / "nginx.pid")
