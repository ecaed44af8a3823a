"""The flash utility, from choosing a file to the new firmware running."""

import struct

import pytest

import make_capsule
from emulator import FIRMWARE_DIR, nvram
from emulator.machine import built_volume
from firmware import volume

UPDATE_MARKER = ("EnterVexoUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7")
BOOT_ON_FLASH_UPDATE, BOOT_IN_RECOVERY_MODE = 18, 32
SUCCESS = "Update successfully! System will be reset!"
NOT_UEFI = "Selected file is not a UEFI BIOS!"
RUNNING_PANEL = (0, 72, 1024, 166)
FILE_LIST = (320, 230, 1024, 470)


def capsule(packing="lzma"):
    driver = (FIRMWARE_DIR / "update/flash_driver.efi").read_bytes()
    return make_capsule.capsule((FIRMWARE_DIR / "generated/update/board.fv").read_bytes(), driver, packing)


def open_first_drive(board, files):
    board.add_usb_stick(files)
    board.nvram.set(*UPDATE_MARKER, b"\1", nvram.NON_VOLATILE_BOOT_ONLY)
    board.power_on()
    board.wait_for_text("Please select the BIOS update method.")
    board.press("enter", "enter")
    board.wait_for_text_gone("Please select the BIOS update method.")
    board.press("enter")


def answer(board, message, button):
    board.wait_for_text(message)
    board.click_text(button)
    board.wait_for_text_gone(message)


def read_file(board, name):
    # The names stand after the date and time, whose width moves them by fractions of a pixel from minute to minute;
    # at some of those offsets the screen reader does not match an extension's dot, and at others the dot stands in
    # the blank margin that a stem alone needs after its last letter. The row is found by either.
    stem = name.rpartition(".")[0] or name
    box = board.wait_until(lambda: (screen := board.screen()).find(name, FILE_LIST) or screen.find(stem, FILE_LIST),
                           f'"{name}" in the file list')
    board.click(*box.centre)
    answer(board, "Do you want to read this file?", "Yes")


def test_an_update_from_usb_runs_after_the_reset_with_the_settings_kept(board):
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 7))
    open_first_drive(board, {"A/new.CAP": (FIRMWARE_DIR / "update.CAP").read_bytes(), "A/x.txt": b"x"})
    board.wait_for_text("2202", RUNNING_PANEL)
    board.press("enter")
    board.wait_for_text("File Path: fs0:\\A\\")
    board.wait_for_text("new.CAP")
    assert not board.screen().find("x.txt")
    settings = board.nvram.get("Setup")

    read_file(board, "new.CAP")
    board.wait_for_serial("flash: VerifyImage, mode 16, options 00040101")
    board.wait_for_text("Ver. 2301")
    board.click_text("Yes")
    board.wait_for_serial("flash: UpdateFlash, mode 16, options 00040101")
    bar_widths = set()
    success_shown = []

    last_width = []

    def note_bar_until_reset():
        # The board stands still while its screen is read: on a busy host reading it takes longer than a step of the
        # bar, and the message's time before the reset runs out before the message is found.
        board.pause()
        try:
            screen = board.screen()
            width = sum(screen.pixel(x, 650) == screen.pixel(104, 650) for x in range(100, 870))
            # Looking for text is slow: only while the bar stands still.
            if not success_shown and last_width == [width] and screen.find(SUCCESS):
                success_shown.append(True)
            elif not success_shown:
                bar_widths.add(width)
            last_width[:] = [width]
        finally:
            board.resume()
        return board.resets()

    board.wait_until(note_bar_until_reset, "the reset, which needs no key")
    assert len(bar_widths) > 3 and success_shown
    # The reset is timed by the board, from just before the message. Its timer counts ticks that a busy host delivers
    # late, never early.
    (shown,), (reset,) = board.board_times("Flash: written, resetting"), board.board_times("Flash: resetting")
    assert 4.5 < reset - shown < 30

    board.wait_for_serial("dispatching the flash chip's volume")
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("2301")
    assert board.nvram.get("Setup") == settings
    assert board.nvram.get("Timeout", nvram.GLOBAL) == struct.pack("<H", 7)
    assert board.nvram.get(*UPDATE_MARKER) == b"\0"


def test_unfit_files_are_turned_down_without_a_reset(board):
    empty_section = volume.file(make_capsule.FLASH_DRIVER_FILE, volume.FILE_DRIVER, bytes(64))
    damaged = bytearray(capsule("guided"))
    damaged[len(damaged) // 2] ^= 1
    cases = {
        "garbage.CAP": (bytes(range(256)) * 64, NOT_UEFI),
        "truncated.CAP": (capsule("plain")[:-volume.BLOCK_SIZE], NOT_UEFI),
        "hollow.CAP": (volume.volume([empty_section]), NOT_UEFI),
        "damaged.CAP": (bytes(damaged), "Selected file is not a proper BIOS!"),
    }
    open_first_drive(board, {name: data for name, (data, _) in cases.items()})
    for name, (_, message) in cases.items():
        read_file(board, name)
        answer(board, message, "Ok")

    board.press("esc")
    answer(board, "Do you want to leave VEXO Flash?", "Yes")
    board.wait_for_text_gone("ORVA VEXO Flash Utility")
    assert board.resets() == 0 and not board.flash.read_bytes().strip(b"\0")


def test_a_refused_write_shows_the_drivers_reason(board):
    board.qemu_arguments += ["-set", "drive.flash.read-only=on"]
    open_first_drive(board, {"new.CAP": capsule("nested")})
    read_file(board, "new.CAP")
    answer(board, "Do you really want to update BIOS?", "Yes")
    board.wait_for_text("BIOS update failed!")
    answer(board, "The flash chip is write-protected.", "Ok")
    board.wait_for_text("Help")
    assert board.resets() == 0


def power_on_in_mode(board, mode, **files):
    board.add_test_driver("boot_mode")
    board.add_usb_stick({"mode": bytes([mode]), **files})
    board.power_on()


def test_a_flash_update_boot_writes_its_capsule_without_questions(board):
    file = capsule("plain")
    power_on_in_mode(board, BOOT_ON_FLASH_UPDATE, capsule=file + bytes(100))
    board.wait_for_text(SUCCESS)
    assert board.flash.read_bytes().startswith(file[make_capsule.ROM_IMAGE_OFFSET:])
    board.wait_until(board.resets, "the reset")


@pytest.mark.parametrize("mode", [BOOT_ON_FLASH_UPDATE, BOOT_IN_RECOVERY_MODE])
def test_leaving_a_boot_that_has_only_the_utility_resets(board, mode):
    power_on_in_mode(board, mode)
    if mode == BOOT_ON_FLASH_UPDATE:
        answer(board, "Update failed!", "Ok")
    board.wait_for_text("ORVA VEXO Flash Utility")
    assert not board.screen().find("Please select the BIOS update method.")
    board.click_text("Exit", (512, 700, 1024, 768))
    board.wait_for_text("Do you want to leave VEXO Flash?")
    board.click_text("Yes")
    board.wait_until(board.resets, "the reset")


def test_a_half_written_flash_chip_falls_back_to_the_built_in_firmware(board):
    image = built_volume()
    board.write_flash(image[:len(image) // 2])
    board.power_on()
    board.wait_for_serial("dispatching the built-in volume")
    board.wait_for_text("Please press DEL or F2 to enter UEFI BIOS setting")
