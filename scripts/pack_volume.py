"""Packs the board's firmware volume for board.efi to carry: an 8-byte little-endian length, then one LZ4 block.

The stock firmware spends tens of nanoseconds on each byte of the image that it is given to start, in the emulator,
and the launcher spends a few hundred on each sequence of the block that it unpacks: so a match shorter than
MIN_MATCH is kept as literals, which cost fewer bytes than that sequence would cost time."""

import argparse
import struct
from pathlib import Path

import lz4.block

from firmware import tool

MIN_MATCH = 8
_LENGTH_ESCAPE = 15
_BLOCK_MIN_MATCH = 4


def _length(block, position):
    """An escaped length's continuation bytes: their sum and the position after them."""
    total = 0
    while True:
        more = block[position]
        position += 1
        total += more
        if more != 0xFF:
            return total, position


def sequences(block):
    """(literal bytes, distance, match length) of each sequence; the last has no match."""
    position = 0
    found = []
    while position < len(block):
        token = block[position]
        position += 1
        literals = token >> 4
        if literals == _LENGTH_ESCAPE:
            more, position = _length(block, position)
            literals += more
        literal = block[position:position + literals]
        position += literals
        if position >= len(block):
            found.append((literal, 0, 0))
            break
        distance = block[position] | block[position + 1] << 8
        position += 2
        length = token & 0xF
        if length == _LENGTH_ESCAPE:
            more, position = _length(block, position)
            length += more
        found.append((literal, distance, length + _BLOCK_MIN_MATCH))
    return found


def _escaped(length):
    return b"" if length < _LENGTH_ESCAPE else b"\xff" * ((length - _LENGTH_ESCAPE) // 255) + bytes(
        [(length - _LENGTH_ESCAPE) % 255])


def encode(data, found):
    """The block of these sequences, where each match shorter than MIN_MATCH becomes literals again."""
    block = bytearray()
    literal_start = position = 0
    for literal, distance, length in found:
        position += len(literal)
        if length == 0 or length < MIN_MATCH:
            position += length
            continue
        literals = data[literal_start:position]
        match = length - _BLOCK_MIN_MATCH
        block.append(min(len(literals), _LENGTH_ESCAPE) << 4 | min(match, _LENGTH_ESCAPE))
        block += _escaped(len(literals)) + literals + struct.pack("<H", distance) + _escaped(match)
        position += length
        literal_start = position
    literals = data[literal_start:position]
    block.append(min(len(literals), _LENGTH_ESCAPE) << 4)
    return bytes(block + _escaped(len(literals)) + literals)


def pack(volume):
    block = lz4.block.compress(volume, mode="high_compression", compression=12, store_size=False)
    packed = encode(volume, sequences(block))
    if lz4.block.decompress(packed, uncompressed_size=len(volume)) != volume:
        raise ValueError("the packed volume does not unpack to itself")
    return struct.pack("<Q", len(volume)) + packed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("input", type=Path)
    parser.add_argument("output", type=Path)
    args = parser.parse_args()
    tool.write_if_changed(args.output, pack(args.input.read_bytes()))


if __name__ == "__main__":
    tool.run(main)
