"""The emulator's machine protocol (QMP)."""

import json
import socket
from typing import Any


class Monitor:
    def __init__(self, connection: socket.socket):
        self._stream = connection.makefile("rw")
        # The names of the events so far, such as "RESET".
        self.events: list[str] = []
        self._receive()
        self.execute("qmp_capabilities")

    def _receive(self) -> dict[str, Any]:
        line = self._stream.readline()
        if not line:
            raise ConnectionError("the emulator has ended")
        return json.loads(line)

    def execute(self, command: str, **arguments: Any) -> Any:
        self._stream.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self._stream.flush()
        while "event" in (answer := self._receive()):
            self.events.append(answer["event"])
        if "error" in answer:
            raise RuntimeError(f"{command}: {answer['error']['desc']}")
        return answer["return"]
