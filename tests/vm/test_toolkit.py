"""The graphical toolkit and the board's pointer module, under a real USB tablet and keyboard."""

import io
import random
import struct
import zlib

import pytest
from PIL import Image

CURSOR = 32


def row_centre(row):
    return 400, 100 + 32 * row + 16


def test_a_scene_follows_the_pointer_and_the_keyboard(board):
    board.add_test_driver("scene")
    board.power_on()
    board.wait_for_serial("screen drawn")
    board.wait_for_text("Setting number 14 of the scene")

    board.move(900, 40)
    corner = (900, 40, 900 + CURSOR, 40 + CURSOR)
    board.wait_until(lambda: len(board.screen().image.crop(corner).getcolors()) > 1, "the cursor")

    board.press("down", "down", "enter")
    board.wait_for_serial(r"row 2: action 9\.")
    board.click(*row_centre(5))
    board.wait_for_serial(r"row 5: action 9\.")
    board.click(*row_centre(5), button="wheel-down", count=2)
    board.wait_for_serial(r"row 7: action 26\.")

    board.drag(row_centre(12), row_centre(2))
    board.wait_for_text_gone("Setting number 3 of the scene")
    assert "row 12: action 9" not in board.serial()
    board.press("end")
    board.wait_for_text("Setting number 59 of the scene")


def noise_png(side):
    pixels = random.Random(side).randbytes(side * side * 3)
    picture = io.BytesIO()
    Image.frombytes("RGB", (side, side), pixels).save(picture, "PNG")
    return picture.getvalue()


def png_claiming(side):
    header = b"IHDR" + struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + header + struct.pack(">I", zlib.crc32(header))


@pytest.mark.parametrize("picture", [noise_png(256)[:20000], png_claiming(900000)], ids=["truncated", "huge"])
def test_a_broken_stand_in_picture_on_a_stick_does_not_stop_setup(board, picture):
    board.add_usb_stick({"invalid.png": picture})
    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Hardware Monitor")
    board.press("f1")
    board.wait_for_text("General Help")
