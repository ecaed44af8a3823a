"""VEXO Mode, the start page and the header's popups."""

import struct

from emulator import nvram
from emulator.machine import built_test_image
from test_setup import enter_setup, save_and_reset

START_IN_VEXO_MODE, OC_MODE, FUNCTIONAL_LEDS = 621, 622, 314
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
TUNING = (727, 86, 1024, 310)
NEXT_MODE = (985, 283)
FIRST_BOOT_TILE, THIRD_BOOT_TILE = (870, 402), (870, 497)
START_TITLE = (80, 40, 400, 120)
START_NOTICE = (80, 700, 500, 728)


def start_tile(index):
    """The middle of a start page tile: 195 x 122 from (90, 105), 16 apart."""
    return 90 + index * 211 + 97, 105 + 61


def boot_order(board):
    return [number for number, in struct.iter_unpack("<H", board.nvram.get("BootOrder", nvram.GLOBAL))]


def test_vexo_mode_saves_its_tuning_leds_and_boot_order(board):
    for port in range(3):
        board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("loader_app")}, port=port)
    board.power_on()
    enter_setup(board)
    board.power_off()
    setup = bytearray(board.nvram.get("Setup", SETUP_GUID))
    setup[START_IN_VEXO_MODE] = 1
    board.nvram.set("Setup", SETUP_GUID, bytes(setup))
    first, second, third, *rest = boot_order(board)

    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Normal", TUNING)
    board.click(*NEXT_MODE)
    board.wait_for_text("ORVA Optimal", TUNING)
    board.press("f4")
    board.click_text("Stealth Mode")
    board.wait_for_text_gone("Stealth Mode")
    board.drag(THIRD_BOOT_TILE, FIRST_BOOT_TILE)
    save_and_reset(board)

    setup = board.nvram.get("Setup", SETUP_GUID)
    assert (setup[OC_MODE], setup[FUNCTIONAL_LEDS]) == (2, 0)
    assert board.nvram.get("SetupLedData") == b"\0\0"
    assert boot_order(board) == [third, first, second, *rest]


def test_leaving_takes_the_language_back_and_leads_to_the_start_page(board):
    board.power_on()
    enter_setup(board)
    board.click_text("English", (200, 40, 400, 78))
    board.click_text("Français")
    board.wait_until(lambda: board.nvram.get("PlatformLang", nvram.GLOBAL) == b"fr-FR\0", "the stored language")
    board.press("esc", "enter")
    board.wait_for_text("Start", START_TITLE)
    board.wait_for_text("Copyright (C) 2019 ORVA", START_NOTICE)
    assert board.nvram.get("PlatformLang", nvram.GLOBAL) == b"en-US\0"

    # The tiles are pictures without texts: the fourth, Boot, goes first, which puts Enter Setup second.
    board.drag(start_tile(3), start_tile(0))
    board.click(*start_tile(1))
    board.wait_for_text("Hardware Monitor")
    save_and_reset(board)
    assert board.nvram.get("FPLayoutOrder") == struct.pack("<5H", 8, 5, 6, 7, 9)
