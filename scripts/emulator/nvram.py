"""The UEFI variables in the emulator's NVRAM file."""

import shutil
import struct
import uuid
from pathlib import Path

from firmware import encoding

TEMPLATE = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
# The stock firmware's variables with the distribution's test keys enrolled as PK, KEK and db.
SECURE_BOOT_TEMPLATE = Path("/usr/share/OVMF/OVMF_VARS_4M.snakeoil.fd")
IMAGE_SECURITY = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
NON_VOLATILE_BOOT_ONLY = 3
NON_VOLATILE_RUNTIME = 7

# See board/launcher/board_variables.cpp.
_MIRRORED = ("Timeout", "PlatformLang")
_MIRROR = "7D1F3B58-A6C2-4E90-B47D-08E5C93A61F2"

_STORE_OFFSET = 0x48
_STORE_HEADER = struct.Struct("<16xI8x")
_RECORD = struct.Struct("<HBxI28xII16s")
_START_ID = 0x55AA
_STATE_OFFSET = 2
_ADDED, _BEING_REPLACED, _DELETED = 0x3F, 0x3E, 0x3C


class Nvram:
    """Can be read at any time; is written only while the board is off."""

    def __init__(self, path, template=TEMPLATE):
        self.path = Path(path)
        if not self.path.exists():
            shutil.copyfile(template, self.path)

    def variables(self):
        """Maps (name, GUID) to the data."""
        records, _ = _parse(self.path.read_bytes())
        return {key: data for _, key, data in records}

    def get(self, name, guid=None):
        """The data, or None. Without a GUID, any variable of that name will do."""
        for (other_name, other_guid), data in self.variables().items():
            if other_name == name and (guid is None or other_guid == guid.upper()):
                return data
        return None

    def set(self, name, guid, data, attributes=NON_VOLATILE_RUNTIME):
        """Empty data deletes the variable."""
        image = bytearray(self.path.read_bytes())
        records, end = _parse(image)
        for offset, key, _ in records:
            if key == (name, guid.upper()):
                image[offset + _STATE_OFFSET] = _DELETED
        if data:
            text = encoding.utf16z(name)
            record = _RECORD.pack(_START_ID, _ADDED, attributes, len(text), len(data), encoding.guid(guid))
            record += text + data
            if end + len(record) > _store_end(image):
                raise ValueError(f"no room for {name} in {self.path}")
            image[end:end + len(record)] = record
        self.path.write_bytes(image)
        if guid.upper() == GLOBAL and name in _MIRRORED:
            self.set(name, _MIRROR, data, attributes)


def _store_end(image):
    return _STORE_OFFSET + _STORE_HEADER.unpack_from(image, _STORE_OFFSET)[0]


def _parse(image):
    """Returns the live records as (offset, (name, GUID), data), oldest first, and the offset of the free space."""
    store_end = _store_end(image)
    offset = _STORE_OFFSET + _STORE_HEADER.size
    records = []
    while offset + _RECORD.size <= store_end:
        start_id, state, _, name_size, data_size, guid = _RECORD.unpack_from(image, offset)
        if start_id != _START_ID:
            break
        name_at = offset + _RECORD.size
        data_at = name_at + name_size
        if state in (_ADDED, _BEING_REPLACED):
            key = (image[name_at:data_at - 2].decode("utf-16-le"), str(uuid.UUID(bytes_le=bytes(guid))).upper())
            records.append((offset, key, bytes(image[data_at:data_at + data_size])))
        offset = encoding.align_up(data_at + data_size, 4)
    return records, offset
