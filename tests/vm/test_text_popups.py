"""The text-mode popups, called through the POST manager by another module and answered on the real keyboard."""

import struct

from emulator import nvram
from emulator.machine import built_test_image

CELL_WIDTH, CELL_HEIGHT = 8, 19
COLUMNS, ROWS = 100, 31


def origin(screen):
    width, height = screen.image.size
    return (width - COLUMNS * CELL_WIDTH) // 2, (height - ROWS * CELL_HEIGHT) // 2


def cell_of(board, text):
    """The column and row at which the text starts."""
    box = board.wait_for_text(text)
    left, top = origin(board.screen())
    return (box.left + 2 - left) // CELL_WIDTH, (box.centre[1] - top) // CELL_HEIGHT


def cell_colour(screen, column, row, corner=False):
    """The colour at the centre of a cell, or at its top left corner, which no letter reaches."""
    left, top = origin(screen)
    offset = (0, 0) if corner else (CELL_WIDTH // 2, CELL_HEIGHT // 2)
    return screen.pixel(left + column * CELL_WIDTH + offset[0], top + row * CELL_HEIGHT + offset[1])


def hue(colour):
    """The EFI colour that a pixel shows, by which of its channels are lit."""
    red, green, blue = (channel > 0x40 for channel in colour)
    return {(0, 0, 0): "black", (0, 0, 1): "blue", (0, 1, 1): "cyan", (1, 1, 1): "white"}.get(
        (red, green, blue), str(colour)
    )


def blocks_from(board, column, row):
    """How many cells from this one on show a cyan block."""
    screen = board.screen()
    count = 0
    while hue(cell_colour(screen, column + count, row)) == "cyan":
        count += 1
    return count


def test_each_kind_of_popup_is_shown_and_answered(board):
    board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("popups_app")})
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 0))
    board.power_on()

    for keys, answer in [(["enter"], 0), (["right", "enter"], 1), (["esc"], 1)]:
        cells = [cell_of(board, text) for text in ("Test", "Continue?", "Yes", "No")]
        assert cells == [(48, 12), (45, 14), (45, 17), (49, 17)]
        screen = board.screen()
        corners = [hue(cell_colour(screen, *cell, corner=True)) for cell in [(43, 13), (55, 17), (45, 17), (49, 17)]]
        assert corners == ["blue", "blue", "black", "blue"]
        board.press(*keys)
        board.wait_for_serial(f"popups: button {answer}")

    board.wait_for_text("Three ways to go")
    board.press("right", "f2")
    board.wait_for_serial("popups: hot key 12")

    assert cell_of(board, "37%") == (48, 16)
    assert blocks_from(board, 28, 17) == 13
    board.press("x")
    board.wait_for_text("100%")
    assert blocks_from(board, 28, 17) == 43
    board.press("x")

    board.wait_for_text("Friday")
    assert not board.screen().find("Tuesday")
    board.press("down", "enter")
    board.wait_for_serial("popups: menu Success 4")

    # What the menu covered comes back when it is left with Esc.
    board.wait_for_text("Friday")
    assert not board.screen().find("forty-one")
    board.press("esc")
    board.wait_for_serial("popups: menu Aborted 0")
    board.wait_for_text("forty-one")
    board.wait_for_text_gone("Friday")
    board.press("x")
    board.wait_for_serial("popups: hidden menu Unsupported")

    board.wait_for_text("Create New Password")
    board.type("1a.2")
    board.press("enter")
    board.type("pw")
    board.wait_for_text("[**")
    board.press("enter")
    board.wait_for_serial("popups: fields Success 12 pw.")

    board.wait_for_text("[7")
    board.type("3")
    board.press("esc")
    board.wait_for_serial("popups: fields Aborted 7 7.")
    board.wait_for_text("That was all")
