"""The tools that write to drives, against the emulator's own USB stick and NVMe drive."""

import io
import re

from PIL import Image
from test_setup import DIALOG, enter_setup, open_page


def test_f12_saves_the_screen_and_a_profile_replaces_a_longer_one(board):
    stick = board.add_usb_stick({"A.CMO": bytes(50_000)})
    board.power_on()
    enter_setup(board)
    open_page(board, "Tool", "ORVA User Profile")
    # The pointer stays where the link was, which is over the path's last characters on this page.
    board.move(1000, 10)
    board.wait_for_text("File Path: fs0:\\")

    for key, name in ("f2", "A"), ("ctrl+f2", "B"):
        board.press(key)
        board.type(name)
        board.press("enter")
        board.wait_for_text("BIOS settings saved successfully!", DIALOG)
        board.press("enter")
        # The next hot key must reach the page, not the closing box.
        board.wait_for_text_gone("BIOS settings saved successfully!", DIALOG)
    assert sorted(stick.entries()) == ["A.CMO", "B_setting.txt"]
    assert 0 < len(stick.read("A.CMO")) < 50_000
    assert "\r\nFast Boot [Disabled]\r\n" in stick.read("B_setting.txt").decode("utf-16")

    board.press("enter")
    board.wait_for_text("Do you want to load the BIOS settings?", DIALOG)
    before = board.screen()
    board.press("f12")
    board.click_text("fs0:\\ [USB", DIALOG)
    board.wait_for_text("Screen Capture Successfully", DIALOG)
    [name] = [entry for entry in stick.entries() if re.fullmatch(r"\d{12}\.BMP", entry)]
    assert len(stick.read(name)) == 3_145_782
    assert Image.open(io.BytesIO(stick.read(name))).convert("RGB").tobytes() == before.image.tobytes()

    board.press("enter")
    board.wait_for_text("Do you want to load the BIOS settings?", DIALOG)
    board.press("enter")
    board.wait_for_text("BIOS settings loaded", DIALOG)


def confirm_erase(board):
    board.move(10, 10)
    board.wait_for_text("Secure Erase will delete all partitions in your", DIALOG)
    board.press("enter")
    board.wait_for_text("All data on this SSD will be deleted and will not", DIALOG)
    board.press("enter")
    board.wait_for_text("Secure Erase process is completed successfully.", DIALOG)


def test_erases_the_nvme_drive_and_a_frozen_sata_drive(board):
    secret = b"nobody must read this"
    disk = board.add_nvme_disk({"secret.txt": secret}, megabytes=128)
    board.power_on()
    enter_setup(board)
    open_page(board, "Tool", "SSD Secure Erase")
    board.click_text("Frozen")
    board.wait_for_text("Secure Erase permanently deletes", DIALOG)
    board.press("enter")
    board.wait_for_text("Your drive is currently frozen.", DIALOG)
    board.press("enter")
    board.wait_until(lambda: board.resets() == 1, "the reset")

    board.click_text("Tessera SSD 250")
    assert board.nvram.get("SecureErase") == b"\0"
    confirm_erase(board)
    assert re.findall(r"security command (\w+)", board.serial().lower()) == ["f1", "f3", "f4"]
    board.press("enter")

    enter_setup(board)
    open_page(board, "Tool", "SSD Secure Erase")
    # Leaving the list of formats leaves the drive: the list opens again, and no question about erasing stands in front.
    board.click_text("M.2")
    board.wait_for_text("Nvme LBA Format Size", DIALOG)
    board.press("esc")
    board.wait_for_text_gone("Nvme LBA Format Size", DIALOG)
    board.click_text("M.2")
    board.click_text("512 B", DIALOG)
    assert secret in disk.path.read_bytes()
    confirm_erase(board)
    assert secret not in disk.path.read_bytes()
    board.press("enter")
    board.wait_until(lambda: board.resets() == 3, "the reset")
