"""Makes a capsule file of a firmware volume and the flash driver that is to write it."""

import argparse
import struct
from pathlib import Path

from firmware import encoding, tool, volume

CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
FLASH_DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
NESTED_VOLUME_FILE = "2F6A8D13-B5E7-4C09-91D4-7A3E60C5B8F2"
ROM_IMAGE_OFFSET = 0x800

# How the section with the flash driver's own volume is encapsulated.
NESTINGS = {"nested": bytes, "lzma": volume.lzma_section, "guided": volume.guided_lzma_section}
PACKINGS = ["plain", *NESTINGS]


def pack_driver(driver, packing):
    # As an application it is not dispatched once it has been flashed along with the rest.
    file = volume.file(FLASH_DRIVER_FILE, volume.FILE_APPLICATION, volume.section(volume.SECTION_PE32, driver))
    if packing == "plain":
        return file
    nested = volume.section(volume.SECTION_VOLUME_IMAGE, volume.volume([file]))
    return volume.file(NESTED_VOLUME_FILE, volume.FILE_VOLUME_IMAGE, NESTINGS[packing](nested))


def capsule(firmware, driver, packing="lzma"):
    image = volume.volume(volume.files_of(firmware) + [pack_driver(driver, packing)])
    header = struct.pack("<16sIIIH", encoding.guid(CAPSULE_GUID), ROM_IMAGE_OFFSET, 0, ROM_IMAGE_OFFSET + len(image),
                         ROM_IMAGE_OFFSET)
    return encoding.pad(header, ROM_IMAGE_OFFSET) + image


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("volume", type=Path)
    parser.add_argument("driver", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--packing", choices=PACKINGS, default="lzma", help="how the flash driver is stored")
    args = parser.parse_args()
    tool.write_if_changed(args.output, capsule(args.volume.read_bytes(), args.driver.read_bytes(), args.packing))


if __name__ == "__main__":
    tool.run(main)
