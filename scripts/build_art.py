#!/usr/bin/python3
"""Rasterises the board's drawings into the image package and the picture files of the firmware volume.

board/art/README.md describes the manifests and the package format.
"""

import argparse
import hashlib
import io
import math
import os
import re
import struct
import subprocess
import sys
import uuid
import xml.etree.ElementTree as ElementTree
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

PACKAGE_GUID = uuid.UUID("CC5840D2-D8EA-459E-BAF4-349AC710EBBE")
PACKAGE_HEADER = struct.Struct("<4sI")
PACKAGE_ENTRY = struct.Struct("<HBBII")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_HEADER = struct.Struct(">IIBBBBB")
PNG_RGB, PNG_RGBA = 2, 6
PNG_NO_FILTER = b"\0"
PICTURE_SECTION = 0x1C
SECTION_RANGES = (range(2385, 2415), range(2415, 2445))
SVG = "http://www.w3.org/2000/svg"
FORMATS = ("png", "bmp", "jpeg")


class ArtError(Exception):
    pass


@dataclass
class Picture:
    key: int | uuid.UUID  # an id in the image package, or the name of a firmware file
    svg: bytes
    format: str
    resample: tuple[int, int] | None = None


def without_comments(source):
    return re.sub(r"//.*", "", source)


def read_theme(header):
    """The theme's colours as CSS, by constant name."""
    colors = {}
    for name, value in re.findall(r"constexpr Color (\w+) = (\w+);", header.read_text()):
        colors[name] = colors.get(value) or css_color(int(value, 16))
    return colors


def css_color(argb):
    alpha, red, green, blue = argb.to_bytes(4, "big")
    return f"rgba({red},{green},{blue},{alpha / 255:.3f})"


def read_image_names(headers):
    """The enumerators and GUID constants by which the driver asks for pictures."""
    names = {}
    for header in headers:
        source = without_comments(header.read_text())
        for body in re.findall(r"\benum\b[^{;]*\{(.*?)\}", source, re.DOTALL):
            number = -1
            for name, value in re.findall(r"(\w+)\s*(?:=\s*(\w+))?\s*(?:,|$)", body.strip()):
                number = int(value, 0) if value else number + 1
                names[name] = number
        for name, guid in re.findall(r'(\w+)\s*=\s*Guid\("([^"]+)"\)', source):
            names[name] = uuid.UUID(guid)
    return names


def parse_key(text, names):
    name, _, offset = text.partition("+")
    if name in names:
        return names[name] + int(offset) if offset else names[name]
    try:
        return uuid.UUID(text)
    except ValueError:
        raise ArtError(f"{text} is neither a GUID nor declared in an image_ids.h") from None


def load_drawing(art, name, variables):
    """A drawing with its variables filled in and the drawings that it places with <image> inlined."""

    def fill(match):
        if match[1] not in variables and match[2] is None:
            raise ArtError(f"{name} needs the option {match[1]}=")
        return variables.get(match[1], match[2])

    root = ElementTree.fromstring(re.sub(r"var\(--([\w-]+)(?:,\s*([^)]*))?\)", fill, (art / name).read_text()))
    for placed in list(root.iter(f"{{{SVG}}}image")):
        inner = load_drawing(art, placed.attrib.pop("href"), variables)
        placed.tag = inner.tag
        placed.attrib = inner.attrib | placed.attrib
        placed.extend(inner)
    return root


def compose(drawing, width, height, options):
    """The drawing fitted into a picture of the given size."""
    page = ElementTree.Element(f"{{{SVG}}}svg", width=str(width), height=str(height), color=options["tint"])
    if "background" in options:
        ElementTree.SubElement(page, f"{{{SVG}}}rect", width="100%", height="100%", fill=options["background"])
    rotation = f"rotate({options.get('rotate', 0)} {width / 2} {height / 2})"
    layer = ElementTree.SubElement(page, f"{{{SVG}}}g", transform=rotation, opacity=options.get("opacity", "1"))
    pad = int(options.get("pad", 0))
    drawing.attrib.update(x=str(pad), y=str(pad), width=str(width - 2 * pad), height=str(height - 2 * pad))
    layer.append(drawing)
    return ElementTree.tostring(page)


def parse_row(fields, art, names, theme):
    if len(fields) < 3:
        raise ArtError("expected: picture drawing WIDTHxHEIGHT [option=value ...]")
    key = parse_key(fields[0], names)
    width, height = map(int, fields[2].split("x"))
    options = {"tint": theme["kIcon"]}
    for name, value in (field.split("=", 1) for field in fields[3:]):
        if re.fullmatch(r"k[A-Z]\w*", value) and value not in theme:
            raise ArtError(f"the theme has no colour {value}")
        options[name] = theme.get(value, value)
    image_format = options.get("format", "png")
    if image_format not in FORMATS:
        raise ArtError(f"the format is one of {', '.join(FORMATS)}")
    resample = tuple(map(int, options["resample"].split("x"))) if "resample" in options else None
    if resample and (resample[0] != width or image_format != "png"):
        raise ArtError("resample changes the height of a png picture alone")
    drawing = load_drawing(art, fields[1], theme | options | {"width": str(width), "height": str(height)})
    return Picture(key, compose(drawing, width, height, options), image_format, resample)


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def stretch_rows(png, height):
    """The opaque picture stretched to `height` rows pixel for pixel as the driver's bilinear filter would: each row
    samples the source at its centre in 16.16 fixed point, from a single-precision inverse scale, and mixes the two
    nearest source rows in sixteenths."""
    source = Image.open(io.BytesIO(png)).convert("RGBA")
    if source.getextrema()[3][0] != 255:
        raise ArtError("only an opaque picture is resampled")
    width, rows = source.size
    pixels = source.tobytes()
    stride = width * 4
    inverse = float32(1 / float32(float32(height) / float32(rows)))
    stretched = bytearray()
    for y in range(height):
        fixed = math.floor(float32((y + 0.5) * inverse) * 65536) - 32768
        upper, lower = (min(max(row >> 16, 0), rows - 1) for row in (fixed, fixed + 65536))
        weight = (fixed >> 12) & 0xF
        above, below = pixels[upper * stride:(upper + 1) * stride], pixels[lower * stride:(lower + 1) * stride]
        stretched += bytes((a * (16 - weight) + b * weight) >> 4 for a, b in zip(above, below))
    return lean_png(Image.frombytes("RGBA", (width, height), bytes(stretched)))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def lean_png(image):
    """The picture as the PNG that costs the driver least to decode, at every boot, into the same pixels.

    Rows go unfiltered: undoing a filter costs the driver more than inflating the few more bytes, and with mostly
    transparent or flat pictures the file comes out smaller. An opaque picture leaves out its alpha channel, so that
    a quarter less is inflated and the driver need not look for transparent pixels. The zlib window is only as large as
    the rows, which spares the decoder a larger buffer to allocate and clear."""
    image = image.convert("RGBA")
    opaque = image.getextrema()[3][0] == 255
    if opaque:
        image = image.convert("RGB")
    width, height = image.size
    stride = width * len(image.mode)
    pixels = image.tobytes()
    rows = b"".join(PNG_NO_FILTER + pixels[y * stride:(y + 1) * stride] for y in range(height))
    window_bits = min(max((len(rows) - 1).bit_length(), 9), 15)
    packer = zlib.compressobj(9, zlib.DEFLATED, window_bits)
    header = PNG_HEADER.pack(width, height, 8, PNG_RGB if opaque else PNG_RGBA, 0, 0, 0)
    return b"".join([PNG_SIGNATURE, png_chunk(b"IHDR", header),
                     png_chunk(b"IDAT", packer.compress(rows) + packer.flush()), png_chunk(b"IEND", b"")])


def read_manifests(art, names, theme):
    pictures = {}
    for manifest in sorted(art.glob("*.art")):
        for number, line in enumerate(manifest.read_text().splitlines(), 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            try:
                picture = parse_row(line.split(), art, names, theme)
                if picture.key in pictures:
                    raise ArtError(f"picture {picture.key} has a drawing already")
            except (ArtError, OSError, ValueError, ElementTree.ParseError) as error:
                raise ArtError(f"{manifest}:{number}: {error}") from None
            pictures[picture.key] = picture
    missing = [name for name, key in names.items() if key not in pictures]
    if missing:
        raise ArtError(f"{art}: no manifest draws {', '.join(missing)}")
    return list(pictures.values())


def encode(png, image_format):
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    if image_format == "png":
        return lean_png(image)
    opaque = Image.alpha_composite(Image.new("RGBA", image.size, "black"), image).convert("RGB")
    encoded = io.BytesIO()
    opaque.save(encoded, image_format, quality=92, subsampling="4:4:4")
    return encoded.getvalue()


def rasterise(picture, cache):
    cached = cache / f"{hashlib.sha256(picture.svg).hexdigest()}.png"
    if not cached.exists():
        result = subprocess.run(["rsvg-convert"], input=picture.svg, capture_output=True, check=False)
        if result.returncode != 0:
            raise ArtError(f"picture {picture.key}: {result.stderr.decode().strip()}")
        partial = cached.with_suffix(f".{picture.key}")
        partial.write_bytes(result.stdout)
        partial.replace(cached)
    if picture.resample:
        return stretch_rows(cached.read_bytes(), picture.resample[1])
    return encode(cached.read_bytes(), picture.format)


def section_of(image_id):
    for ids in SECTION_RANGES:
        if image_id in ids:
            return PICTURE_SECTION, ids.index(image_id)
    return 0, 0


def pack(images):
    table = bytearray(PACKAGE_HEADER.pack(b"IMGP", len(images)))
    data = bytearray()
    start = PACKAGE_HEADER.size + PACKAGE_ENTRY.size * len(images)
    for image_id, encoded in sorted(images.items()):
        table += PACKAGE_ENTRY.pack(image_id, *section_of(image_id), start + len(data), len(encoded))
        data += encoded
    return bytes(table + data)


def build(root, output):
    names = read_image_names(sorted((root / "src").rglob("image_ids.h")))
    pictures = read_manifests(root / "board/art", names, read_theme(root / "src/ui/theme.h"))
    cache, folder = output / "cache", output / "files"
    cache.mkdir(parents=True, exist_ok=True)
    folder.mkdir(exist_ok=True)
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        encoded = dict(zip((p.key for p in pictures), pool.map(lambda p: rasterise(p, cache), pictures)))

    files = {key: data for key, data in encoded.items() if isinstance(key, uuid.UUID)}
    files[PACKAGE_GUID] = pack({key: data for key, data in encoded.items() if isinstance(key, int)})
    for stale in folder.iterdir():
        stale.unlink()
    for guid, data in files.items():
        (folder / f"{str(guid).upper()}.raw").write_bytes(data)
    parts = [f"{path.stem}:raw:{path.resolve()}\n" for path in sorted(folder.iterdir())]
    (output / "volume_parts.txt").write_text("".join(parts))
    return encoded


def write_contact_sheet(encoded, path):
    """Every picture side by side on the panel colour, for looking the art over."""
    sheet_width, gap = 1100, 10
    placed, x, y, bottom = [], gap, gap, 0
    for data in encoded.values():
        image = Image.open(io.BytesIO(data)).convert("RGBA")
        if x + image.width > sheet_width:
            x, y = gap, bottom + gap
        placed.append((image, (x, y)))
        x, bottom = x + image.width + gap, max(bottom, y + image.height)
    sheet = Image.new("RGBA", (sheet_width, bottom + gap), "#16181b")
    for image, position in placed:
        sheet.alpha_composite(image, position)
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path, help="folder for files/<GUID>.raw and the cache")
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--sheet", type=Path, help="also write a contact sheet to this PNG file")
    arguments = parser.parse_args()
    try:
        encoded = build(arguments.root, arguments.output)
    except ArtError as error:
        sys.exit(str(error))
    if arguments.sheet:
        write_contact_sheet(encoded, arguments.sheet)


if __name__ == "__main__":
    main()
