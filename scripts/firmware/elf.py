"""Just enough of ELF64 to take a statically linked position-independent executable apart."""

import struct
from dataclasses import dataclass

SHT_PROGBITS = 1
SHT_RELA = 4
SHT_NOBITS = 8
SHT_INIT_ARRAY = 14

SHF_WRITE = 0x1
SHF_ALLOC = 0x2
SHF_EXECINSTR = 0x4
SHF_TLS = 0x400

R_X86_64_RELATIVE = 8

_IDENTITY = b"\x7fELF\x02\x01"
_HEADER = struct.Struct("<24xQ8xQ10xHHH")
_SECTION = struct.Struct("<IIQQQQ")
_RELOCATION = struct.Struct("<QI4xq")


@dataclass
class Section:
    name: str
    kind: int
    flags: int
    address: int
    size: int
    data: bytes


class Elf:
    def __init__(self, image):
        if not image.startswith(_IDENTITY):
            raise ValueError("not a little-endian ELF64 file")
        self.entry, table, entry_size, count, names_index = _HEADER.unpack_from(image)
        headers = [_SECTION.unpack_from(image, table + index * entry_size) for index in range(count)]
        names = headers[names_index][4]
        self.sections = [
            Section(image[names + name:image.index(0, names + name)].decode(), kind, flags, address, size,
                    b"" if kind == SHT_NOBITS else image[offset:offset + size])
            for name, kind, flags, address, offset, size in headers if flags & SHF_ALLOC
        ]

    def relocations(self):
        """Yields (address, type, addend)."""
        for section in self.sections:
            if section.kind == SHT_RELA:
                yield from _RELOCATION.iter_unpack(section.data)
