"""The runtime, the volume and the launcher, on the stock firmware."""

import io
import struct
from pathlib import Path

from PIL import Image

from emulator import lettering, nvram
from emulator.machine import built_test_image
from firmware import encoding, volume

PICTURE_SECTION = "0D0E0A01-0000-4000-8000-000000000001"
FONT_SECTION = "0D0E0A01-0000-4000-8000-000000000002"
COUNTER_GUID = "0D0E0A01-0000-4000-8000-000000000003"
FONT = Path("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")


def test_a_driver_draws_its_own_picture_and_string_through_skia(board):
    picture = io.BytesIO()
    Image.new("RGB", (40, 40), (200, 30, 90)).save(picture, "PNG")
    board.add_test_driver("drawing", volume.subtype_section(PICTURE_SECTION, picture.getvalue()),
                          volume.subtype_section(FONT_SECTION, FONT.read_bytes()))
    board.letterings.append(lettering.OutlineLettering(FONT.read_bytes(), 14))
    board.power_on()
    board.wait_for_serial("drawn")

    screen = board.screen()
    assert [screen.pixel(x, 30) for x in (9, 10, 49, 50)] == [(0, 0, 0), (200, 30, 90), (200, 30, 90), (0, 0, 0)]
    text = screen.find("Français")
    assert text and len(screen.image.crop(text).getcolors()) > 16
    for near_miss in ("Franqais", "Françeis", "França"):
        assert not screen.find(near_miss)


def test_variables_outlive_resets_and_power_cycles(board):
    board.nvram.set("BootCount", COUNTER_GUID, struct.pack("<H", 40), nvram.NON_VOLATILE_BOOT_ONLY)
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 9))
    board.add_test_driver("boot_counter")
    board.power_on()
    board.wait_for_serial(r"start 41, time-out was 9\.")
    board.reset()
    board.wait_for_serial(r"start 42, time-out was 41\.")
    board.power_off()
    assert board.nvram.get("BootCount", COUNTER_GUID) == struct.pack("<H", 42)
    board.power_on()
    board.wait_for_serial(r"start 43, time-out was 42\.")


def boot_option_names(board):
    order = struct.iter_unpack("<H", board.nvram.get("BootOrder") or b"")
    options = [board.nvram.get(f"Boot{number:04X}") for (number,) in order]
    return [option[6:].decode("utf-16-le", "replace").partition("\0")[0] for option in options]


def test_the_launcher_keeps_one_option_for_each_bootable_device(board):
    end_node = b"\x7f\xff\x04\x00"
    board.nvram.set("Boot0007", nvram.GLOBAL, struct.pack("<IH", 1, 4) + encoding.utf16z("Mine") + end_node)
    board.nvram.set("BootOrder", nvram.GLOBAL, struct.pack("<H", 7))
    board.add_test_driver("boot_counter")
    board.add_usb_stick({"notes.txt": b"not bootable"})
    without_disk = list(board.qemu_arguments)
    board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("loader_app")}, model="Test SSD")

    fitted = (board.qemu_arguments, ["Mine", "UEFI: Test SSD, Partition 1"])
    for hardware, names in (fitted, fitted, (without_disk, ["Mine"])):
        board.qemu_arguments = hardware
        board.power_on()
        board.wait_for_serial("start")
        board.power_off()
        assert boot_option_names(board) == names
    assert not [name for name, _ in board.nvram.variables() if name.startswith("Key")]
