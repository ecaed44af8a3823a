"""The art generator, run on a small tree of its own."""

import io
import struct
import subprocess
import sys
import zlib
from pathlib import Path

import pytest
from PIL import Image

GENERATOR = Path(__file__).parents[2] / "scripts/build_art.py"
PACKAGE = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"
LOGO = "11111111-2222-3333-4444-555555555555"


def generate(root, manifest, drawings=None):
    files = (drawings or {}) | {
        "src/ui/theme.h": "constexpr Color kIcon = 0xFF0000FF;\nconstexpr Color kAccent = 0xFFF2B700;\n",
        "src/ui/image_ids.h": "enum Image : uint16_t {\n    kFirst = 2385,  // 4 x 4, a section\n    kSecond,\n};\n",
        "board/art/square.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1">'
        '<rect width="1" height="1" fill="currentColor"/></svg>',
        "board/art/test.art": manifest,
    }
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    command = [sys.executable, GENERATOR, root / "out", "--root", root]
    return subprocess.run(command, capture_output=True, text=True, check=False)


def test_one_drawing_serves_tinted_pictures_in_the_package_and_as_files(tmp_path):
    manifest = f"kFirst square.svg 4x4\nkSecond square.svg 6x6 tint=kAccent pad=1\n{LOGO} square.svg 2x2 format=bmp\n"
    assert generate(tmp_path, manifest).stderr == ""

    package = (tmp_path / f"out/files/{PACKAGE}.raw").read_bytes()
    image_id, section, index, offset, size = struct.unpack_from("<HBBII", package, 8 + 12)
    assert (image_id, section, index) == (2386, 0x1C, 1)
    picture = Image.open(io.BytesIO(package[offset : offset + size]))
    assert [picture.getpixel((x, 3)) for x in (0, 1)] == [(0, 0, 0, 0), (0xF2, 0xB7, 0, 0xFF)]
    logo = Image.open(tmp_path / f"out/files/{LOGO}.raw")
    assert (logo.format, logo.getpixel((0, 0))) == ("BMP", (0, 0, 0xFF))


def test_a_resampled_picture_mixes_the_two_nearest_rows_in_sixteenths(tmp_path):
    bands = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 4" preserveAspectRatio="none">'
             '<rect width="1" height="2" fill="#ff0000"/><rect y="2" width="1" height="2" fill="#0000ff"/></svg>')
    manifest = "kFirst bands.svg 1x4 resample=1x3\nkSecond square.svg 4x4\n"
    assert generate(tmp_path, manifest, {"board/art/bands.svg": bands}).stderr == ""

    package = (tmp_path / f"out/files/{PACKAGE}.raw").read_bytes()
    _, _, _, offset, size = struct.unpack_from("<HBBII", package, 8)
    picture = Image.open(io.BytesIO(package[offset : offset + size]))
    assert picture.mode == "RGB"
    # The middle row falls half-way between the last red row and the first blue one.
    assert [picture.getpixel((0, y)) for y in range(picture.height)] == [(255, 0, 0), (127, 0, 127), (0, 0, 255)]


@pytest.mark.parametrize(
    "row, message",
    [
        ("", "no manifest draws kSecond"),
        ("kFirst+0 square.svg 4x4", "test.art:2: picture 2385 has a drawing already"),
        ("kThird square.svg 4x4", "test.art:2: kThird is neither"),
        ("kSecond square.svg 4x4 tint=kPink", "test.art:2: the theme has no colour kPink"),
        ("kSecond square.svg 4x4 resample=3x3", "test.art:2: resample changes the height of a png picture alone"),
        ("kSecond square.svg 4x4 pad=1 resample=4x3", "only an opaque picture is resampled"),
    ],
)
def test_a_mistake_in_a_manifest_stops_the_build(tmp_path, row, message):
    result = generate(tmp_path, f"kFirst square.svg 4x4\n{row}\n")
    assert result.returncode != 0 and message in result.stderr


def png_rows(data):
    """The colour type, the zlib window's size and the filter byte of each row of an unpacked PNG file."""
    chunks, position = {}, 8
    while position < len(data):
        (length,) = struct.unpack_from(">I", data, position)
        kind = data[position + 4 : position + 8]
        chunks[kind] = chunks.get(kind, b"") + data[position + 8 : position + 8 + length]
        position += 12 + length
    width, height, _, color_type = struct.unpack_from(">IIBB", chunks[b"IHDR"])
    rows = zlib.decompress(chunks[b"IDAT"])
    stride = len(rows) // height
    return color_type, 1 << ((chunks[b"IDAT"][0] >> 4) + 8), [rows[y * stride] for y in range(height)]


def test_pictures_are_stored_as_the_driver_decodes_them_fastest(tmp_path):
    manifest = "kFirst square.svg 4x4 pad=1\nkSecond square.svg 64x64 background=#102030\n"
    assert generate(tmp_path, manifest).stderr == ""

    package = (tmp_path / f"out/files/{PACKAGE}.raw").read_bytes()
    pictures = []
    for entry in range(2):
        _, _, _, offset, size = struct.unpack_from("<HBBII", package, 8 + 12 * entry)
        pictures.append(package[offset : offset + size])
    transparent, opaque = (png_rows(picture) for picture in pictures)
    # Unfiltered rows, a window no larger than the rows, and no alpha channel where every pixel is opaque.
    assert transparent == (6, 512, [0] * 4)
    assert opaque == (2, 16384, [0] * 64)
    assert Image.open(io.BytesIO(pictures[0])).getpixel((0, 0)) == (0, 0, 0, 0)
    assert Image.open(io.BytesIO(pictures[1])).getpixel((0, 0)) == (0, 0, 0xFF)
