"""A scripted PPPoE access concentrator for a guest's network card, on a UDP socket that the emulator's socket netdev
joins. It grants a session, asks for PAP or CHAP, gives the address in an IPCP Nak, answers name lookups with one
address and accepts TCP connections. It notes every frame that the guest sends."""

import hashlib
import socket
import struct
import threading
import time
from dataclasses import dataclass, field

GUEST_MAC = bytes.fromhex("525400123456")
CONCENTRATOR_MAC = bytes.fromhex("0200000000ac")
SESSION_ID = 0x1234
DISCOVERY, SESSION, IPV4, ARP = 0x8863, 0x8864, 0x0800, 0x0806
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
SERVICE_NAME, AC_NAME, HOST_UNIQ, AC_COOKIE = 0x0101, 0x0102, 0x0103, 0x0104
LCP, PAP, CHAP, IPCP, PPP_IPV4 = 0xC021, 0xC023, 0xC223, 0x8021, 0x0021
COOKIE = bytes.fromhex("c00c1e5501")
CLIENT_ADDRESS = bytes([10, 64, 0, 2])
OWN_ADDRESS = bytes([10, 64, 0, 1])
NAME_SERVER = bytes([10, 64, 0, 53])
SERVER_ADDRESS = bytes([10, 64, 0, 80])


def free_port() -> int:
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def tags_of(payload: bytes) -> dict[int, bytes]:
    tags, offset = {}, 0
    while offset + 4 <= len(payload):
        kind, length = struct.unpack_from(">HH", payload, offset)
        tags.setdefault(kind, payload[offset + 4:offset + 4 + length])
        offset += 4 + length
    return tags


def tag(kind: int, value: bytes) -> bytes:
    return struct.pack(">HH", kind, len(value)) + value


def checksum(data: bytes) -> int:
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack(f">{len(data) // 2}H", data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def ipv4(protocol: int, source: bytes, destination: bytes, body: bytes) -> bytes:
    header = struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + len(body), 0, 0, 64, protocol, 0, source, destination)
    return header[:10] + struct.pack(">H", checksum(header)) + header[12:] + body


def transport_checksum(protocol: int, source: bytes, destination: bytes, body: bytes) -> int:
    return checksum(source + destination + struct.pack(">BBH", 0, protocol, len(body)) + body)


@dataclass
class Seen:
    ether_type: int
    frame: bytes
    time: float = field(default_factory=time.monotonic)


@dataclass
class PppoePeer:
    authentication: str = "pap"
    name: bytes = b"vorn-user"
    password: bytes = b"s3cret-Pw"
    frames: list[Seen] = field(default_factory=list)
    # IPv4 datagrams that came inside the session.
    datagrams: list[bytes] = field(default_factory=list)
    authenticated: bool = False
    # Answers nothing at all.
    silent: bool = False

    def __post_init__(self) -> None:
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.settimeout(0.2)
        self.guest_port = free_port()
        self.identifier = 0x40
        self.challenge = bytes(range(0xA0, 0xA0 + 16))
        self.acked = {"guest": False, "ours": False}
        self.challenged = False
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)

    def emulator_arguments(self) -> list[str]:
        port = self.socket.getsockname()[1]
        return ["-netdev", f"socket,id=lan,udp=127.0.0.1:{port},localaddr=127.0.0.1:{self.guest_port}",
                "-device", "virtio-net-pci,netdev=lan,romfile=,mac=52:54:00:12:34:56"]

    def start(self) -> None:
        self.thread.start()

    def stop(self) -> None:
        self.stopping.set()
        self.thread.join()
        self.socket.close()

    def sent(self, ether_type: int, code: int | None = None) -> list[bytes]:
        return [seen.frame for seen in self.frames
                if seen.ether_type == ether_type and (code is None or seen.frame[15] == code)]

    def ppp_sent(self, protocol: int, code: int) -> list[bytes]:
        return [frame[22:] for frame in self.sent(SESSION)
                if struct.unpack_from(">H", frame, 20)[0] == protocol and frame[22] == code]

    # Sending

    def send(self, frame: bytes) -> None:
        self.socket.sendto(frame, ("127.0.0.1", self.guest_port))

    def send_discovery(self, code: int, session_id: int, tags: bytes) -> None:
        self.send(GUEST_MAC + CONCENTRATOR_MAC + struct.pack(">HBBHH", DISCOVERY, 0x11, code, session_id, len(tags))
                  + tags)

    def send_session(self, protocol: int, payload: bytes) -> None:
        body = struct.pack(">H", protocol) + payload
        self.send(GUEST_MAC + CONCENTRATOR_MAC + struct.pack(">HBBHH", SESSION, 0x11, 0, SESSION_ID, len(body)) + body)

    def send_ppp(self, protocol: int, code: int, identifier: int, data: bytes) -> None:
        self.send_session(protocol, struct.pack(">BBH", code, identifier, 4 + len(data)) + data)

    def next_identifier(self) -> int:
        self.identifier += 1
        return self.identifier

    # Receiving

    def serve(self) -> None:
        while not self.stopping.is_set():
            try:
                frame = self.socket.recv(2048)
            except TimeoutError:
                continue
            if len(frame) < 14:
                continue
            ether_type = struct.unpack_from(">H", frame, 12)[0]
            self.frames.append(Seen(ether_type, frame))
            if self.silent:
                continue
            if ether_type == DISCOVERY:
                self.take_discovery(frame)
            elif ether_type == SESSION and len(frame) >= 22:
                length = struct.unpack_from(">H", frame, 18)[0]
                self.take_ppp(struct.unpack_from(">H", frame, 20)[0], frame[22:20 + length])

    def take_discovery(self, frame: bytes) -> None:
        length = struct.unpack_from(">H", frame, 18)[0]
        tags = tags_of(frame[20:20 + length])
        echoed = tag(SERVICE_NAME, tags.get(SERVICE_NAME, b"")) + tag(HOST_UNIQ, tags.get(HOST_UNIQ, b""))
        if frame[15] == PADI:
            self.send_discovery(PADO, 0, echoed + tag(AC_NAME, b"test-ac") + tag(AC_COOKIE, COOKIE))
        elif frame[15] == PADR:
            self.send_discovery(PADS, SESSION_ID, echoed)
            method = bytes([3, 4, 0xC0, 0x23]) if self.authentication == "pap" else bytes([3, 5, 0xC2, 0x23, 5])
            self.send_ppp(LCP, 1, self.next_identifier(), bytes([1, 4, 0x05, 0xD4]) + method
                          + bytes([5, 6, 0x11, 0x22, 0x33, 0x44]))

    def take_ppp(self, protocol: int, packet: bytes) -> None:
        if len(packet) < 4:
            return
        code, identifier, length = struct.unpack_from(">BBH", packet)
        data = packet[4:length]
        if protocol == LCP:
            self.take_lcp(code, identifier, data)
        elif protocol == PAP and code == 1:
            name_length = data[0]
            name, password = data[1:1 + name_length], data[2 + name_length:2 + name_length + data[1 + name_length]]
            self.authenticated = (name, password) == (self.name, self.password)
            self.send_ppp(PAP, 2 if self.authenticated else 3, identifier, b"\0")
            self.open_ipcp()
        elif protocol == CHAP and code == 2:
            expected = hashlib.md5(bytes([self.identifier]) + self.password + self.challenge).digest()
            self.authenticated = identifier == self.identifier and data == bytes([16]) + expected + self.name
            self.send_ppp(CHAP, 3 if self.authenticated else 4, identifier, b"")
            self.open_ipcp()
        elif protocol == IPCP and code == 1:
            self.take_ipcp_request(identifier, data)
        elif protocol == PPP_IPV4:
            self.datagrams.append(packet)
            self.take_datagram(packet)

    def take_lcp(self, code: int, identifier: int, data: bytes) -> None:
        if code == 1:
            self.send_ppp(LCP, 2, identifier, data)
            self.acked["guest"] = True
        elif code == 2:
            self.acked["ours"] = True
        elif code == 9:
            self.send_ppp(LCP, 10, identifier, bytes([0x11, 0x22, 0x33, 0x44]) + data[4:])
        else:
            return
        if all(self.acked.values()) and self.authentication == "chap" and not self.challenged:
            self.challenged = True
            self.send_ppp(CHAP, 1, self.next_identifier(), bytes([len(self.challenge)]) + self.challenge + b"ac")

    def open_ipcp(self) -> None:
        if self.authenticated:
            self.send_ppp(IPCP, 1, self.next_identifier(), bytes([3, 6]) + OWN_ADDRESS)

    def take_ipcp_request(self, identifier: int, data: bytes) -> None:
        wanted = {3: CLIENT_ADDRESS, 129: NAME_SERVER, 131: NAME_SERVER}
        nak, offset = b"", 0
        while offset + 2 <= len(data) and data[offset + 1] >= 2:
            kind, size = data[offset], data[offset + 1]
            if kind in wanted and data[offset + 2:offset + size] != wanted[kind]:
                nak += bytes([kind, 6]) + wanted[kind]
            offset += size
        self.send_ppp(IPCP, 3 if nak else 2, identifier, nak or data)

    def take_datagram(self, datagram: bytes) -> None:
        if len(datagram) < 20 or datagram[0] >> 4 != 4:
            return
        header = (datagram[0] & 0x0F) * 4
        protocol, source, destination = datagram[9], datagram[12:16], datagram[16:20]
        body = datagram[header:struct.unpack_from(">H", datagram, 2)[0]]
        if protocol == 17 and len(body) >= 8 and struct.unpack_from(">H", body, 2)[0] == 53:
            self.answer_lookup(source, destination, body)
        elif protocol == 6 and len(body) >= 20 and body[13] & 0x02:
            self.accept_connection(source, destination, body)

    def answer_lookup(self, source: bytes, destination: bytes, udp: bytes) -> None:
        query = udp[8:]
        question_end = 12
        while question_end < len(query) and query[question_end] != 0:
            question_end += 1 + query[question_end]
        question = query[12:question_end + 5]
        answer = struct.pack(">HHHLH", 0xC00C, 1, 1, 60, 4) + SERVER_ADDRESS
        reply = query[:2] + struct.pack(">HHHHH", 0x8180, 1, 1, 0, 0) + question + answer
        ports = udp[2:4] + udp[0:2]
        body = ports + struct.pack(">HH", 8 + len(reply), 0) + reply
        self.send_session(PPP_IPV4, ipv4(17, destination, source, body))

    def accept_connection(self, source: bytes, destination: bytes, syn: bytes) -> None:
        sequence = struct.unpack_from(">L", syn, 4)[0]
        options = bytes([2, 4, 0x05, 0xAC])
        tcp = syn[2:4] + syn[0:2] + struct.pack(">LLBBHHH", 1000, sequence + 1, 0x60, 0x12, 8192, 0, 0) + options
        tcp = tcp[:16] + struct.pack(">H", transport_checksum(6, destination, source, tcp)) + tcp[18:]
        self.send_session(PPP_IPV4, ipv4(6, destination, source, tcp))
