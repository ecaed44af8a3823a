"""FAT-formatted disk images, worked on with mtools."""

import struct
import subprocess
from pathlib import Path, PurePosixPath

DISK_SIGNATURE = 0x5E7B0C1A

_SECTOR_SIZE = 512
_FIRST_SECTOR = 2048
_PARTITION_TYPE_FAT16 = 0x0E
_PARTITION_ACTIVE = 0x80


class FatDisk:
    """One FAT partition behind a master boot record. Paths on it use forward slashes."""

    def __init__(self, path, megabytes=64, label="STICK", active=False):
        """An active partition makes the disk a legacy boot device."""
        self.path = Path(path)
        if not self.path.exists():
            self._format((megabytes << 20) // _SECTOR_SIZE, label, active)

    def _format(self, sectors, label, active):
        status = _PARTITION_ACTIVE if active else 0
        partition = struct.pack("<B3xB3xII", status, _PARTITION_TYPE_FAT16, _FIRST_SECTOR, sectors - _FIRST_SECTOR)
        with self.path.open("wb") as image:
            image.write(struct.pack("<440xI2x64s2s", DISK_SIGNATURE, partition, b"\x55\xaa"))
            image.truncate(sectors * _SECTOR_SIZE)
        self._run("mformat", "-T", str(sectors - _FIRST_SECTOR), "-v", label, "::")

    def _run(self, tool, *arguments, data=b""):
        command = [tool, "-i", f"{self.path}@@{_FIRST_SECTOR * _SECTOR_SIZE}", *arguments]
        return subprocess.run(command, input=data, capture_output=True, check=True, timeout=60).stdout

    def entries(self):
        """Every file and folder; a folder's path ends in a slash."""
        try:
            listing = self._run("mdir", "-/", "-a", "-b", "::")
        except subprocess.CalledProcessError:  # What mdir does for an empty disk.
            return []
        return [line.removeprefix("::/") for line in listing.decode().splitlines()]

    def read(self, path):
        return self._run("mtype", f"::/{path}")

    def write(self, path, data):
        for folder in reversed(PurePosixPath(path).parents[:-1]):
            if f"{folder}/" not in self.entries():
                self._run("mmd", f"::/{folder}")
        self._run("mcopy", "-o", "-", f"::/{path}", data=data)
