"""Builds a firmware volume.

Each part is FILE_GUID:KIND:VALUE. Parts with one GUID form one file, and files keep the order of their first parts.
  driver:PATH, application:PATH   the file's PE32+ image
  needs:GUID[+GUID...]            protocols that must be installed before the driver is dispatched
  raw:PATH                        a raw section
  SUBTYPE_GUID:PATH               a freeform section of that sub-type
  contents:PATH                   the whole of a raw file, which has no sections
@PATH stands for the parts that PATH lists, one a line.
"""

import argparse
from pathlib import Path

from firmware import tool, volume

IMAGE_KINDS = {"driver": volume.FILE_DRIVER, "application": volume.FILE_APPLICATION}


def make_section(kind, value):
    if kind == "needs":
        return volume.depex_section(value.split("+"))
    data = Path(value).read_bytes()
    if kind in IMAGE_KINDS:
        return volume.section(volume.SECTION_PE32, data)
    if kind == "raw":
        return volume.section(volume.SECTION_RAW, data)
    return volume.subtype_section(kind, data)


def make_file(name, parts):
    kinds = [kind for kind, _ in parts]
    if kinds == ["contents"]:
        return volume.file(name, volume.FILE_RAW, Path(parts[0][1]).read_bytes())
    sections = [make_section(kind, value) for kind, value in parts]
    if "driver" in kinds and "needs" not in kinds:
        sections.insert(0, volume.depex_section([]))
    file_kind = next((IMAGE_KINDS[kind] for kind in kinds if kind in IMAGE_KINDS), volume.FILE_FREEFORM)
    return volume.file(name, file_kind, volume.join_sections(sections))


def make_files(parts):
    grouped = {}
    for part in parts:
        name, kind, value = part.split(":", 2)
        grouped.setdefault(name.upper(), []).append((kind, value))
    files = []
    for name, file_parts in grouped.items():
        try:
            files.append(make_file(name, file_parts))
        except (OSError, OverflowError, ValueError) as error:
            raise tool.InputError(file_parts[0][1], None, f"cannot make firmware file {name}: {error}") from None
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
                                     fromfile_prefix_chars="@")
    parser.add_argument("output")
    parser.add_argument("parts", nargs="*")
    args = parser.parse_args()
    tool.write_if_changed(args.output, volume.volume(make_files(args.parts)))


if __name__ == "__main__":
    tool.run(main)
