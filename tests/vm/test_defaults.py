"""Defaults and saving, with the stock firmware's variable store and all its drivers' storage taking part."""

import struct

from emulator import nvram


def run_exit_entry(board, entry, question):
    board.click_text(entry, at_rest=True)
    board.wait_for_text(question)
    board.press("enter")
    board.wait_for_text_gone(question)


def open_exit_tab(board):
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("System Language")
    board.press("left", "left")


def save_and_read_timeout(board):
    resets = board.resets()
    board.press("f10")
    board.wait_for_text("Save configuration and reset?")
    board.press("enter")
    board.wait_until(lambda: board.resets() > resets, "the reset")
    return struct.unpack("<H", board.nvram.get("Timeout", nvram.GLOBAL))[0]


def test_user_defaults_come_back_after_the_optimized_ones_were_saved(board):
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 30))
    board.add_network()
    board.power_on()
    open_exit_tab(board)
    run_exit_entry(board, "Save as User Defaults", "Save configuration?")
    run_exit_entry(board, "Load Optimized Defaults", "Load Optimized Defaults?")
    assert save_and_read_timeout(board) == 10

    open_exit_tab(board)
    board.wait_for_text("Leave Setup")
    board.press("end")
    run_exit_entry(board, "Restore User Defaults", "Restore User Defaults?")
    assert save_and_read_timeout(board) == 30
