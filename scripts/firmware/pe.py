"""PE32+ images for x86-64 UEFI, based at address 0."""

import itertools
import struct
from dataclasses import dataclass

from .encoding import align_up, pad

SUBSYSTEM_APPLICATION = 10
SUBSYSTEM_BOOT_SERVICE_DRIVER = 11

CODE = 0x60000020
READ_ONLY_DATA = 0x40000040
WRITABLE_DATA = 0xC0000040
_DISCARDABLE_DATA = 0x42000040

PAGE_SIZE = 0x1000
_FILE_ALIGNMENT = 0x200
_HEADERS_SIZE = 0x400
_PE_HEADER_OFFSET = 0x40
_MACHINE_X64 = 0x8664
_EXECUTABLE_LARGE_ADDRESS_AWARE = 0x0022
_PE32_PLUS = 0x20B
_DYNAMIC_BASE_NX_COMPATIBLE = 0x0140
_DIRECTORY_COUNT = 16
_DIRECTORIES = {".rsrc": 2, ".reloc": 5}
_REL_BASED_DIR64 = 10


@dataclass
class Section:
    name: str
    flags: int
    address: int
    size: int
    data: bytes

    @property
    def end(self):
        return align_up(self.address + self.size, PAGE_SIZE)


def relocation_section(address, fixups):
    """`fixups` are the addresses of the image's 64-bit pointers."""
    data = b""
    for page, group in itertools.groupby(sorted(fixups), lambda fixup: fixup - fixup % PAGE_SIZE):
        entries = pad(b"".join(struct.pack("<H", _REL_BASED_DIR64 << 12 | fixup - page) for fixup in group), 4)
        data += struct.pack("<II", page, 8 + len(entries)) + entries
    # Without a single block a loader takes the image for one that cannot be moved.
    data = data or struct.pack("<III", PAGE_SIZE, 12, 0)
    return Section(".reloc", _DISCARDABLE_DATA, address, len(data), data)


def hii_resource_section(address, package_list):
    """A resource tree of one leaf, "HII"/1/0, which the loader installs as the image's HII package list."""
    directory = struct.Struct("<12xHHII")  # Counts of named and of numbered entries, then its one entry.
    leaf = struct.Struct("<II8x")
    indirect = 0x80000000
    name = struct.pack("<H", 3) + "HII".encode("utf-16-le")
    name_offset = 3 * directory.size + leaf.size
    data = (directory.pack(1, 0, indirect | name_offset, indirect | directory.size)
            + directory.pack(0, 1, 1, indirect | 2 * directory.size)
            + directory.pack(0, 1, 0, 3 * directory.size)
            + leaf.pack(address + name_offset + len(name), len(package_list)) + name + package_list)
    return Section(".rsrc", READ_ONLY_DATA, address, len(data), data)


def _optional_header(sections, entry, subsystem):
    directories = [(0, 0)] * _DIRECTORY_COUNT
    for section in sections:
        if section.name in _DIRECTORIES:
            directories[_DIRECTORIES[section.name]] = (section.address, section.size)
    code_size = sum(len(section.data) for section in sections if section.flags == CODE)
    data_size = sum(len(section.data) for section in sections if section.flags != CODE)
    return (struct.pack("<H2xII4xII", _PE32_PLUS, code_size, data_size, entry, sections[0].address)
            + struct.pack("<8xII16xII4xHH36xI", PAGE_SIZE, _FILE_ALIGNMENT, sections[-1].end, _HEADERS_SIZE, subsystem,
                          _DYNAMIC_BASE_NX_COMPATIBLE, _DIRECTORY_COUNT)
            + b"".join(struct.pack("<II", *directory) for directory in directories))


def image(sections, entry, subsystem):
    table = body = b""
    for section in sections:
        data = pad(section.data, _FILE_ALIGNMENT)
        table += struct.pack("<8sIIII12xI", section.name.encode(), section.size, section.address, len(data),
                             _HEADERS_SIZE + len(body) if data else 0, section.flags)
        body += data
    optional = _optional_header(sections, entry, subsystem)
    dos = struct.pack("<2s58xI", b"MZ", _PE_HEADER_OFFSET)
    coff = struct.pack("<4sHH12xHH", b"PE", _MACHINE_X64, len(sections), len(optional), _EXECUTABLE_LARGE_ADDRESS_AWARE)
    return pad(dos + coff + optional + table, _HEADERS_SIZE) + body
