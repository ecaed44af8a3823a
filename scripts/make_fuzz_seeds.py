#!/usr/bin/python3
"""Writes a few valid inputs for the fuzzers of formats that are hard to guess, one folder for each fuzzer."""

import io
import struct
import sys
import zipfile
import zlib
from pathlib import Path

from PIL import Image


def pictures():
    picture = Image.radial_gradient("L").resize((20, 12)).convert("RGB")
    variants = [(picture, "BMP", {}), (picture.quantize(16), "BMP", {}), (picture.convert("1"), "BMP", {}),
                (picture.convert("RGBA"), "PNG", {}), (picture.quantize(16), "PNG", {}),
                *((picture, "JPEG", {"subsampling": mode}) for mode in range(3))]
    for image, kind, options in variants:
        file = io.BytesIO()
        image.save(file, kind, **options)
        yield file.getvalue()
    interlaced = interlaced_png(picture)
    yield interlaced
    yield interlaced[:len(interlaced) * 2 // 3]


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def interlaced_png(picture):
    """An RGB picture with its rows in the seven passes of Adam7, which PIL does not write."""
    width, height = picture.size
    pixels = picture.tobytes()
    data = b""
    for left, top, step_x, step_y in ADAM7:
        for y in range(top, height, step_y):
            row = b"".join(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] for x in range(left, width, step_x))
            data += b"\0" + row if row else b""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data))
            + chunk(b"IEND", b""))


def hostile_pictures():
    """Inputs that once made a decoder allocate by what the header claims."""
    # 16-bit pixels, 1,666,646,036 wide: the row buffer alone would take 3.3 GB.
    yield bytes.fromhex("424d55000000000000003e0000002800000014005763000c000000011000000000000000000000c40e0000c40e000002"
                        "0000000200000000000000ffff34ff0200000000000000fffffffffb6ff000ad00fedff02400")


def downloads():
    yield bytes.fromhex("1234 8180 0001 0002 0000 0000 0161 076578616d706c65 00 0001 0001"
                        "c00c 0005 0001 00000009 0003 017800" "017800 0001 0001 00000009 0004 c0000201")
    yield b"HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\nContent-Length: 5\r\n\r\nhello"
    yield b"<version>2301\r\n<release-date>10/04/2019\r\n<path>\\pub\\file.zip\r\n" * 2
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w") as packer:
        packer.writestr(zipfile.ZipInfo("folder/new.CAP"), b"firmware" * 8, zipfile.ZIP_DEFLATED)
    yield archive.getvalue()


def pppoe_sessions():
    discovery = [(0x07, "0101 0004 42494f53 0102 0002 4143 0104 0002 c00c 0103 0004 01000000"),
                 (0x65, "0101 0004 42494f53 0103 0004 02000000")]
    logins = [["c021 0109 0009 0305 c22305", "c021 0201 0004", "c223 0107 0009 04 00010203", "c223 0307 0004"],
              ["c021 0109 0008 0304 c023", "c021 0201 0004", "c023 0202 0004"]]
    addresses = ["8021 0101 000a 0306 0a000001", "8021 0302 0010 0306 0a000064 8106 0a000002", "8021 0203 0004",
                 "c021 0903 0008 00000000", "c021 0504 0004"]
    for login in logins:
        frames = [(code, bytes.fromhex(digits)) for code, digits in discovery + [(0, packet) for packet in login + addresses]]
        yield b"".join(bytes([code, len(payload)]) + payload for code, payload in frames)


# The sizes that the board's readers expect, in the order of the fuzzer's table of variables; 0 where any size will do.
BOARD_VARIABLE_SIZES = [638, 12, 2, 0, 81, 6772, 1471, 8, 4, 2, 120, 110, 4, 7, 4, 8, 4, 2, 2, 2, 8, 8, 1, 6, 2, 2, 8, 0,
                        1, 1, 1, 0, 0, 4, 8, 0, 4, 1, 0, 4, 0, 0, 4, 4, 8, 4, 1, 64, 12, 1, 20, 28, 8, 16, 0]


def board_variables():
    """Each variable at its size, zeros where the seed ends, and then all of them together."""
    records = [bytes([selector]) + size.to_bytes(2, "little") for selector, size in enumerate(BOARD_VARIABLE_SIZES)]
    yield from records
    yield b"".join(records)


SEEDS = {"board_variables": board_variables, "post_image": lambda: [*pictures(), *hostile_pictures()],
         "toolkit_image": lambda: [*pictures(), *hostile_pictures()], "download": downloads, "pppoe": pppoe_sessions}


def main(stamp):
    for fuzzer, seeds in SEEDS.items():
        folder = Path(stamp).parent / f"{fuzzer}_fuzzer"
        folder.mkdir(parents=True, exist_ok=True)
        for number, seed in enumerate(seeds()):
            (folder / str(number)).write_bytes(seed)
    Path(stamp).touch()


if __name__ == "__main__":
    main(*sys.argv[1:])
