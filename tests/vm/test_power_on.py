"""From the dispatch of the driver to the start of a boot option."""

import struct

import pytest

from emulator import FIRMWARE_DIR, nvram
from emulator.machine import built_test_image
from firmware import volume

SETUP_FILE_GUID = "5E7B0C1A-93D4-4F62-A8B7-2C61D0E94F35"
ENGINE_VARIABLE = ("QORVYNSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34")
HOT_KEY_LINE = "Please press DEL or F2 to enter UEFI BIOS setting"


def add_boot_disks(board, *applications):
    """The launcher numbers their options from 0 on."""
    for port, application in enumerate(applications):
        board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image(application)}, port=port)


def set_timeout(board, seconds):
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", seconds))


def test_a_new_board_shows_the_logo_for_ten_seconds_and_boots(board):
    add_boot_disks(board, "returning_app")
    board.power_on()
    board.wait_for_boot_flow()
    board.wait_for_text(HOT_KEY_LINE)
    board.wait_for_serial("started as Boot0000, form browsers: 1")
    (start,), (booted,) = board.board_times("board: running the boot flow"), board.board_times("started as Boot0000")
    # The firmware's timers count ticks that a busy host delivers late, never early.
    assert booted - start >= 10
    assert board.nvram.get("Timeout", nvram.GLOBAL) == struct.pack("<H", 10)


def test_an_endless_timeout_ends_with_a_hot_key(board):
    set_timeout(board, 0xFFFF)
    add_boot_disks(board, "loader_app")
    board.power_on()
    board.wait_for_boot_flow()
    board.press("tab")
    board.wait_for_text("Boot devices:")
    assert "loader:" not in board.serial()
    board.press("f8")
    board.wait_for_serial("progress code 03050007")


@pytest.mark.parametrize("boot_next, starts, left", [(b"\1\0", ["0001", "0000"], None),
                                                     (b"\1\0\0\0", ["0000"], b"\1\0\0\0")])
def test_boot_next_counts_once_and_only_at_its_proper_size(board, boot_next, starts, left):
    set_timeout(board, 0)
    add_boot_disks(board, "loader_app", "returning_app")
    board.nvram.set("BootNext", nvram.GLOBAL, boot_next)
    board.power_on()
    assert [board.wait_for_serial(r"started as Boot(\w{4})")[1] for _ in starts] == starts
    assert board.nvram.get("BootNext") == left


def test_a_short_engine_variable_is_repaired_on_the_way_to_the_boot(board):
    set_timeout(board, 0)
    board.nvram.set(*ENGINE_VARIABLE, bytes(40), nvram.NON_VOLATILE_BOOT_ONLY)
    board.add_network()
    add_boot_disks(board, "loader_app")
    board.power_on()
    board.wait_for_serial("loader: started")
    assert len(board.nvram.get(*ENGINE_VARIABLE)) == 81


def test_the_driver_does_not_load_without_its_database(board):
    image = (FIRMWARE_DIR / "setup.efi").read_bytes()
    sections = [volume.depex_section([]), volume.section(volume.SECTION_PE32, image)]
    board.add_firmware_file(volume.file(SETUP_FILE_GUID, volume.FILE_DRIVER, volume.join_sections(sections)))
    board.power_on()
    board.wait_for_serial("board: halted")
    assert "running the boot flow" not in board.serial()
