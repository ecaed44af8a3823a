"""Every screen on the displays that boards meet: from 640 x 480 with an 80 x 25 console to 1920 x 1080.

One boot a resolution walks the logo, the text POST screen, the password prompt, the boot menu, setup's first screen
and the text popups of a boot image, and checks each picture by its pixels."""

import struct

import pytest
from PIL import ImageChops

from emulator import FIRMWARE_DIR, nvram
from emulator.machine import built_test_image

ENGINE_VARIABLE = ("QORVYNSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34")
KEY_LINE = "Please press DEL or F2 to enter UEFI BIOS setting"
POST_TEXTS = ("Boot devices:", "DEL or F2: Setup")
RESOLUTIONS = [(640, 480), (800, 600), (1024, 768), (1280, 1024), (1920, 1080)]
CELL_WIDTH, CELL_HEIGHT = 8, 19
SHOTS_DIR = FIRMWARE_DIR.parent / "resolutions"


def is_blue(colour):
    """The console's blue, which nothing of setup's own pictures shows."""
    red, green, blue = colour[:3]
    return blue > 0x80 and red < 0x10 and green < 0x10


def is_light(colour):
    return min(colour[:3]) > 0x90


def text_box(screen):
    """The bounding box of the blue background of the text box on the screen: (left, top, right, bottom)."""
    red, green, blue = screen.image.convert("RGB").split()
    dark = [channel.point(lambda level: 255 if level < 0x10 else 0) for channel in (red, green)]
    lit = blue.point(lambda level: 255 if level > 0x80 else 0)
    return ImageChops.multiply(ImageChops.multiply(*dark), lit).getbbox()


def check_text_box(screen, name, slack_columns=1):
    """The box lies inside the screen, is centred on it (to `slack_columns` cells, as a console's whole cells allow),
    and its frame is whole on all four sides."""
    width, height = screen.image.size
    box = text_box(screen)
    assert box, f"{name}: no text box"
    left, top, right, bottom = box
    assert 0 < left and right < width and 0 < top and bottom < height, f"{name}: {box} on {width} x {height}"
    # Centred to a cell, as the console's own rows and columns allow.
    assert abs(left - (width - right)) <= slack_columns * CELL_WIDTH + 1, f"{name}: {box} on {width} x {height}"
    assert abs(top - (height - bottom)) <= CELL_HEIGHT + 1, f"{name}: {box} on {width} x {height}"
    pixel = screen.image.convert("RGB").load()

    def has_line(points):
        return all(is_light(pixel[x, y]) for x, y in points)

    inner_rows = range(top + CELL_HEIGHT, bottom - CELL_HEIGHT)
    inner_columns = range(left + CELL_WIDTH, right - CELL_WIDTH)
    sides = {
        "left": any(has_line((x, y) for y in inner_rows) for x in range(left, left + CELL_WIDTH)),
        "right": any(has_line((x, y) for y in inner_rows) for x in range(right - CELL_WIDTH, right)),
        "bottom": any(has_line((x, y) for x in inner_columns) for y in range(bottom - CELL_HEIGHT, bottom)),
    }
    # A title may take the whole top row between the corners, whose arms then show the line.
    corner_arms = [*range(left + CELL_WIDTH // 2 + 1, left + CELL_WIDTH), *range(right - CELL_WIDTH, right - 5)]
    sides["top"] = any(has_line((x, y) for x in corner_arms) for y in range(top, top + CELL_HEIGHT))
    assert all(sides.values()), f"{name}: frame {sides} of {box}"
    # Nothing of the box lies outside it: no row of it wrapped to the screen's other side.
    outside = [(x, y) for y in range(0, height, 4) for x in range(0, width, 4)
               if not (left <= x < right and top <= y < bottom) and is_blue(pixel[x, y])]
    assert not outside, f"{name}: blue outside the box at {outside[:3]}"
    return box


def check_no_post_text(board, name):
    screen = board.screen()
    for text in POST_TEXTS:
        assert not screen.find(text), f"{name}: {text} shows over the graphics"


def save(board, resolution, name):
    SHOTS_DIR.mkdir(parents=True, exist_ok=True)
    screen = board.screen()
    screen.save(SHOTS_DIR / f"{resolution[0]}x{resolution[1]}_{name}.png")
    return screen


@pytest.mark.parametrize("resolution", RESOLUTIONS, ids=[f"{w}x{h}" for w, h in RESOLUTIONS])
def test_every_screen_fits_the_display(board, resolution):
    width, height = resolution
    board.resolution = resolution
    administrator = "PW".encode("utf-16-le")
    board.nvram.set(*ENGINE_VARIABLE, struct.pack("<40s40sB", b"", administrator, 1), nvram.NON_VOLATILE_BOOT_ONLY)
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 0xFFFF))
    board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("screens_app")})
    board.power_on()
    board.wait_for_boot_flow()

    line = board.wait_for_text(KEY_LINE)
    screen = save(board, resolution, "logo")
    assert screen.image.size == resolution
    assert abs(line.left - (width - line.right)) <= 2, line
    logo = screen.image.crop((0, 0, width, line.top)).convert("L").point(lambda level: 255 if level > 0x40 else 0)
    logo_box = logo.getbbox()
    assert logo_box and abs(logo_box[0] - (width - logo_box[2])) <= 2, logo_box
    check_no_post_text(board, "logo")

    board.press("tab")
    first = board.wait_for_text(POST_TEXTS[0])
    keys = board.wait_for_text(POST_TEXTS[1])
    screen = save(board, resolution, "post_text")
    banner = screen.image.crop((0, 0, width, first.top - 2)).convert("L").point(lambda level: 255 if level else 0)
    banner_box = banner.getbbox()
    assert banner_box, "no background picture above the messages"
    columns = 80 if width < 800 else 100
    text_left = (width - columns * CELL_WIDTH) // 2
    # The picture lies in the text area above the messages, which start at the area's left edge.
    assert text_left <= banner_box[0] and banner_box[2] <= width - text_left, (banner_box, text_left)
    assert 0 <= first.left - text_left < CELL_WIDTH, (first, text_left)
    assert keys.right < width and keys.bottom < height

    board.press("f8")
    board.wait_for_text("Enter Password")
    # The prompt's layout puts it a column left of the middle.
    check_text_box(save(board, resolution, "password"), "password prompt", slack_columns=2)
    board.type("pw\n")

    board.wait_for_text("Please select boot device:")
    screen = save(board, resolution, "boot_menu")
    assert screen.image.size == (1024, 768)
    check_no_post_text(board, "boot menu")
    board.click_text("Enter Setup")

    board.wait_for_text("Hardware Monitor")
    screen = save(board, resolution, "setup")
    assert screen.image.size == (1024, 768)
    check_no_post_text(board, "setup")
    board.click_text("Exit", (0, 80, 840, 112))
    board.click_text("Discard Changes & Exit")
    board.wait_for_text("Quit without saving?")
    board.press("enter")

    board.wait_for_text("Line 01")
    screen = save(board, resolution, "long_message")
    assert screen.image.size == resolution, "the boot gets the POST resolution back"
    check_text_box(screen, "long message")
    assert screen.find("..."), "a message taller than the screen says that it goes on"
    board.press("enter")
    board.wait_for_serial("screens: long 0")

    board.wait_for_text("Continue?")
    check_text_box(save(board, resolution, "message_box"), "message box")
    board.press("enter")
    board.wait_for_serial("screens: button 0")

    board.wait_for_text("That was all")
    check_text_box(save(board, resolution, "info_box"), "information box")


def test_an_information_box_over_setup_leaves_no_trace(board):
    """Another module's box over the graphical setup: the pages come back whole when it closes, and stay so."""
    board.add_test_driver("setup_info_box")
    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Hardware Monitor")
    screen = board.wait_until(lambda: (shown := board.screen()).find("Shown over setup") and shown, "the box")
    box = check_text_box(screen, "information box over setup")
    # Only the box itself is written: no band of old text or black across the page beside it.
    pixel = screen.image.convert("RGB").load()
    beside = [pixel[x, (box[1] + box[3]) // 2] for x in range(0, box[0] - 2 * CELL_WIDTH, 4)]
    assert any(colour != (0, 0, 0) for colour in beside), "the page beside the box is blanked"
    check_no_post_text(board, "information box over setup")

    board.wait_for_text_gone("Shown over setup")
    assert not text_box(board.screen()), "the box stays after it closed"
    check_no_post_text(board, "setup after the box")
    board.click_text("Tuning", (0, 80, 840, 112))
    board.wait_for_text("Memory Frequency")
    assert not text_box(board.screen())
    check_no_post_text(board, "the next page")


def test_a_stock_driver_s_own_text_box_over_setup_leaves_no_trace(board):
    """The stock iSCSI page refuses an attempt without an initiator name in a text box of its own."""
    board.add_network()
    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Hardware Monitor")
    board.click_text("Advanced", (0, 80, 840, 112))
    board.wait_for_text("Trusted Computing")
    board.press("end")
    board.click_text("iSCSI Configuration", at_rest=True)
    board.wait_for_text("Add an Attempt")
    board.press("down", "enter")
    board.wait_for_text("please configure iSCSI initiator name first")
    assert text_box(board.screen())
    board.press("enter")
    board.wait_for_text_gone("please configure iSCSI initiator name first")
    board.wait_until(lambda: not text_box(board.screen()), "the pages to be painted whole again")
    board.wait_for_text("Change Attempt Order")
