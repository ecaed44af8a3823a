"""A client of QEMU's machine protocol."""

import json
import os
import socket


class Qmp:
    def __init__(self, path):
        self.events = []
        self._socket = socket.socket(socket.AF_UNIX)
        self._socket.settimeout(60)
        # A socket's address is limited to about 100 characters; its folder's path may be longer.
        folder = os.open(path.parent, os.O_RDONLY)
        try:
            self._socket.connect(f"/proc/self/fd/{folder}/{path.name}")
        except OSError:
            self._socket.close()
            raise
        finally:
            os.close(folder)
        self._replies = self._socket.makefile("rb")
        self.execute("qmp_capabilities")

    def execute(self, command, **arguments):
        self._socket.sendall(json.dumps({"execute": command, "arguments": arguments}).encode())
        for line in self._replies:
            reply = json.loads(line)
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise RuntimeError(f"{command}: {reply['error']['desc']}")
            if "event" in reply:
                self.events.append(reply["event"])
        raise ConnectionError("the emulator has ended")

    def monitor(self, command_line):
        return self.execute("human-monitor-command", **{"command-line": command_line})

    def close(self):
        self._replies.close()
        self._socket.close()
