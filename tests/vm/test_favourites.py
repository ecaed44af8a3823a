"""The Pinlist, the search page and the on-screen keyboard."""

import struct

from test_setup import DIALOG, FAST_BOOT, ROWS, enter_setup, save_and_reset

MAIN_FORM = 10003
RESULTS = (0, 220, 1024, 560)
# Where the keyboard first appears: the left end of each row of letters, and the Enter key.
KEY_ROWS = {"qwertyuiop": (272, 650), "asdfghjkl": (282, 682), "zxcvbnm": (302, 714), " ": (400, 746)}
KEY_WIDTH = 40
ENTER_KEY = (767, 682)


def tap(board, text):
    for character in text:
        row = next(row for row in KEY_ROWS if character in row)
        left, middle = KEY_ROWS[row]
        board.click(left + KEY_WIDTH * row.index(character) + KEY_WIDTH // 2, middle)


def test_a_pinned_question_is_on_its_tab_after_the_reset(board):
    board.power_on()
    enter_setup(board)
    board.press("f3")
    board.click_text("Delete All")
    board.wait_until(lambda: board.nvram.get("CheckFavDelAll") == b"\1", "the mark of an emptied list")
    board.click_text("Main", (0, 108, 142, 658))
    board.wait_for_text("Security", (143, 108, 612, 624))
    board.press("down", "down", "enter")
    board.wait_until(lambda: board.nvram.get("CheckFavDelAll") == b"\0", "the mark to be cleared")
    board.press("esc")
    save_and_reset(board)

    enter_setup(board)
    assert struct.unpack("<3H", board.nvram.get("PinFav"))[2] == MAIN_FORM
    board.press("left")
    board.wait_for_text("Security", (0, 112, 200, 160))
    assert not board.screen().find("Fast Boot", ROWS)


def test_a_setting_is_found_with_the_on_screen_keyboard_and_changed(board):
    board.power_on()
    enter_setup(board)
    board.press("f9", "z", "z", "z", "enter")
    board.wait_for_text("Your Search 'ZZZ' did not match any results.", DIALOG)
    board.press("enter", "backspace", "backspace", "backspace")
    board.wait_for_text("Type a part of the name of a setting and press Enter.")

    board.click(300, 125)
    tap(board, "fast boot")
    board.click(*ENTER_KEY)
    board.click_text("Fast Boot", RESULTS)
    board.press("enter", "down", "enter", "esc")
    save_and_reset(board)
    assert board.nvram.get("Setup")[FAST_BOOT] == 1
