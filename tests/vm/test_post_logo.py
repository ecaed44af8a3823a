"""The logo screen on the stock firmware's display and ACPI tables."""

import re
import struct
import subprocess

from PIL import Image, ImageChops, ImageStat

from emulator import FIRMWARE_DIR, nvram
from firmware import volume

KEY_LINE = "Please press DEL or F2 to enter UEFI BIOS setting"
LOGO_FILE = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"
# Where the 400 x 300 logo lies on a 1024 x 768 screen.
LOGO_AREA = (312, 143, 712, 443)
WHITE = (255, 255, 255)
AMBER = (0xF2, 0xB7, 0x00)


def power_on_with_logo(board, quiet_boot):
    board.nvram.set("QORVYNSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34", bytes(80) + bytes([quiet_boot]),
                    nvram.NON_VOLATILE_BOOT_ONLY)
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 0xFFFF))
    board.add_test_driver("wide_monitor")
    board.power_on()
    board.wait_for_boot_flow()
    return board.wait_for_text(KEY_LINE)


def nth_bgrt(board, n):
    """The table and image of the n-th BGRT seen. The logo, and so the first one, may come before the boot flow."""
    seen = board.wait_until(lambda: len(found := re.findall(r"bgrt (\w+) (\w+)\.", board.serial())) >= n and found,
                            f"BGRT number {n}")
    return map(bytes.fromhex, seen[n - 1])


def test_the_scaled_logo_is_published_until_tab_replaces_it(board):
    power_on_with_logo(board, 2)
    screen = board.screen()
    assert screen.image.size == (1920, 1080)
    assert screen.pixel(960, 331) == WHITE

    table, image = nth_bgrt(board, 1)
    assert (len(table), sum(table) % 256, table[38]) == (56, 0, 1)
    assert struct.unpack_from("<II", table, 48) == (672, 196)
    assert struct.unpack_from("<2s16xII2xH", image) == (b"BM", 576, 432, 24)

    board.press("tab")
    table, _ = nth_bgrt(board, 2)
    assert (sum(table) % 256, table[38]) == (0, 0)
    board.wait_for_text_gone(KEY_LINE)
    assert board.serial().count("bgrt") == 2


def test_the_plain_logo_keeps_the_mode_and_is_not_published(board):
    line = power_on_with_logo(board, 1)
    screen = board.screen()
    assert screen.image.size == (1024, 768)
    # The die in the middle of the mark, which the drawing has at (185, 79).
    blue = screen.image.crop((312, 143, 712, 300)).getchannel("B")
    assert blue.point(lambda level: level == 255).getbbox() == (185, 79, 215, 109)
    assert {color for _, color in screen.image.crop(line).getcolors()} == {(0, 0, 0), (0x98, 0x98, 0x98)}
    board.wait_for_serial("tables read")
    assert "bgrt" not in board.serial()


def test_an_overclocked_board_wears_the_badge(board):
    settings = bytearray(6772)
    settings[100] = 1
    board.nvram.set("OcSettings", "C05FBA7D-7A92-49E0-BCEE-233B14DCA803", settings, nvram.NON_VOLATILE_BOOT_ONLY)
    power_on_with_logo(board, 1)
    screen = board.screen()
    # The plate's upper edge runs through all four pictures.
    assert {screen.pixel(x, 434) for x in range(380, 654)} == {AMBER}


def sampling_of(jpeg):
    """The luma component's sampling byte, from the baseline frame header."""
    frame = jpeg.index(b"\xff\xc0")
    return jpeg[frame + 11]


def test_a_logo_in_4_2_2_jpeg_is_drawn_with_its_key_line(board, tmp_path):
    drawn = Image.open(FIRMWARE_DIR / f"generated/art/files/{LOGO_FILE}.raw").convert("RGB")
    drawn.save(tmp_path / "logo.ppm")
    subprocess.run(["cjpeg", "-baseline", "-quality", "95", "-sample", "2x1", "-outfile", tmp_path / "logo.jpg",
                    tmp_path / "logo.ppm"], check=True)
    jpeg = (tmp_path / "logo.jpg").read_bytes()
    assert sampling_of(jpeg) == 0x21
    board.add_firmware_file(volume.file(LOGO_FILE, volume.FILE_FREEFORM, volume.section(volume.SECTION_RAW, jpeg)))

    line = power_on_with_logo(board, 1)
    shown = board.screen().image.convert("RGB").crop(LOGO_AREA)
    difference = ImageStat.Stat(ImageChops.difference(shown, drawn)).mean
    assert max(difference) < 3, difference
    assert max(ImageStat.Stat(shown).mean) > 20, "the logo is black"
    assert line.top > LOGO_AREA[3]
