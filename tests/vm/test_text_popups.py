"""The text-mode popups, called through the POST manager by another module and answered on the real keyboard."""

import struct

from emulator import nvram
from emulator.machine import built_test_image

CELL_WIDTH, CELL_HEIGHT = 8, 19
COLUMNS, ROWS = 100, 31


def cell_of(board, text):
    """The column and row at which the text starts."""
    box = board.wait_for_text(text)
    width, height = board.screen().image.size
    left, top = (width - COLUMNS * CELL_WIDTH) // 2, (height - ROWS * CELL_HEIGHT) // 2
    return (box.left + 2 - left) // CELL_WIDTH, (box.centre[1] - top) // CELL_HEIGHT


def test_each_kind_of_popup_is_shown_and_answered(board):
    board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("popups_app")})
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 0))
    board.power_on()

    for keys, answer in [(["enter"], 0), (["right", "enter"], 1), (["esc"], 1)]:
        cells = [cell_of(board, text) for text in ("Test", "Continue?", "Yes", "No")]
        assert cells == [(48, 12), (45, 14), (45, 17), (49, 17)]
        board.press(*keys)
        board.wait_for_serial(f"popups: button {answer}")

    board.wait_for_text("Three ways to go")
    board.press("right", "f2")
    board.wait_for_serial("popups: hot key 12")

    assert cell_of(board, "37%") == (48, 16)
    board.press("x")
    board.wait_for_text("100%")
    board.press("x")

    board.wait_for_text("Friday")
    assert not board.screen().find("Tuesday")
    board.press("down", "enter")
    board.wait_for_serial("popups: menu Success 4")

    board.wait_for_text("Create New Password")
    board.type("1a.2")
    board.press("enter")
    board.type("pw")
    board.wait_for_text("[**")
    board.press("enter")
    board.wait_for_serial("popups: fields Success 12 pw")
    board.wait_for_text("That was all")
