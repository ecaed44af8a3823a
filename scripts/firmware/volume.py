"""PI firmware volumes, their files and the files' sections."""

import lzma
import struct
import zlib

from .encoding import align_up, guid, pad, uint24

FILE_RAW = 0x01
FILE_FREEFORM = 0x02
FILE_DRIVER = 0x07
FILE_APPLICATION = 0x09
FILE_VOLUME_IMAGE = 0x0B

SECTION_COMPRESSION = 0x01
SECTION_GUID_DEFINED = 0x02
SECTION_PE32 = 0x10
SECTION_DXE_DEPEX = 0x13
SECTION_VOLUME_IMAGE = 0x17
SECTION_FREEFORM_SUBTYPE = 0x18
SECTION_RAW = 0x19

BLOCK_SIZE = 0x1000

_FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
_ERASED = b"\xff"
# Readable, memory mapped, erased bits are 1, aligned to 8 bytes.
_VOLUME_ATTRIBUTES = 0x00030C06
_VOLUME_REVISION = 2
_VOLUME_HEADER = struct.Struct("<I12x16sQ4sIHHHxBII8x")
_FILE_HEADER_SIZE = 24
_FILE_SIZE_OFFSET = 20
_NO_DATA_CHECKSUM = 0xAA
# Header constructed, header valid and data valid, inverted for the erase polarity.
_FILE_STATE_VALID = 0xF8
_COMPRESSION_LZMA = 2
_LZMA_SECTION_GUID = "EE4E5898-3914-4259-9D6E-DC7BD79403CF"
_PROCESSING_REQUIRED = 0x01
_DEPEX_PUSH, _DEPEX_AND, _DEPEX_TRUE, _DEPEX_END = b"\x02", b"\x03", b"\x06", b"\x08"


def section(kind, body):
    return uint24(4 + len(body)) + bytes([kind]) + body


def subtype_section(subtype, body):
    return section(SECTION_FREEFORM_SUBTYPE, guid(subtype) + body)


def _lzma_stream(data):
    stream = lzma.compress(data, lzma.FORMAT_ALONE)
    # Firmware decoders want the size in the header, where liblzma says "unknown".
    return stream[:5] + struct.pack("<Q", len(data)) + stream[13:]


def lzma_section(sections):
    return section(SECTION_COMPRESSION, struct.pack("<IB", len(sections), _COMPRESSION_LZMA) + _lzma_stream(sections))


def guided_lzma_section(sections):
    fields = struct.Struct("<16sHH")
    header = fields.pack(guid(_LZMA_SECTION_GUID), 4 + fields.size, _PROCESSING_REQUIRED)
    return section(SECTION_GUID_DEFINED, header + _lzma_stream(sections))


def depex_section(protocols):
    """Holds a driver back until all of `protocols` are installed."""
    terms = b"".join(_DEPEX_PUSH + guid(protocol) + _DEPEX_AND for protocol in protocols)
    return section(SECTION_DXE_DEPEX, _DEPEX_TRUE + terms + _DEPEX_END)


def join_sections(sections):
    """Pads between sections only: a dispatcher skips a file that has padding after its last one."""
    stream = b""
    for item in sections:
        stream = pad(stream, 4) + item
    return stream


def file(name, kind, body):
    def header(header_checksum, data_checksum, state):
        size = uint24(_FILE_HEADER_SIZE + len(body))
        return guid(name) + bytes([header_checksum, data_checksum, kind, 0]) + size + bytes([state])

    return header(-sum(header(0, 0, 0)) & 0xFF, _NO_DATA_CHECKSUM, _FILE_STATE_VALID) + body


def volume(files):
    """The header's first four bytes, which PI leaves free, hold the CRC-32 of the rest for the board's flash chip."""
    body = b"".join(pad(item, 8, _ERASED) for item in files)
    image = pad(bytes(_VOLUME_HEADER.size) + body, BLOCK_SIZE, _ERASED)

    crc = zlib.crc32(image[_VOLUME_HEADER.size:])

    def header(checksum):
        return _VOLUME_HEADER.pack(crc, guid(_FILE_SYSTEM_2), len(image), b"_FVH", _VOLUME_ATTRIBUTES,
                                   _VOLUME_HEADER.size, checksum, 0, _VOLUME_REVISION, len(image) // BLOCK_SIZE,
                                   BLOCK_SIZE)

    checksum = -sum(struct.unpack(f"<{_VOLUME_HEADER.size // 2}H", header(0))) & 0xFFFF
    return header(checksum) + image[_VOLUME_HEADER.size:]


def files_of(image):
    """The files of a volume that `volume` made."""
    files = []
    offset = _VOLUME_HEADER.size
    while image[offset:offset + _FILE_HEADER_SIZE].strip(_ERASED):
        size = int.from_bytes(image[offset + _FILE_SIZE_OFFSET:][:3], "little")
        files.append(image[offset:offset + size])
        offset = align_up(offset + size, 8)
    return files


def first_section_body(file):
    size = int.from_bytes(file[_FILE_HEADER_SIZE:_FILE_HEADER_SIZE + 3], "little")
    return file[_FILE_HEADER_SIZE + 4:_FILE_HEADER_SIZE + size]
