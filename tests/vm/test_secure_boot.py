"""The board on the stock firmware's secure-boot build, whose own verifier judges every image that LoadImage loads."""

import struct

import pytest

import make_capsule
from emulator import FIRMWARE_DIR, nvram, signing
from emulator.machine import Machine, built_test_image
from test_firmware_update import open_first_drive, read_file
from test_setup import ROWS, click_row, enter_setup, open_driver_page, open_page

SECURE_BOOT_VIOLATION = "Secure Boot Violation"
NOT_UEFI = "Selected file is not a UEFI BIOS!"


@pytest.fixture
def board(tmp_path):
    with Machine(tmp_path / "board", secure_boot=True) as machine:
        yield machine


def boot_from(board, loader):
    board.nvram.set("Timeout", nvram.GLOBAL, struct.pack("<H", 1))
    board.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": loader})
    board.power_on()
    board.wait_for_boot_flow()


def test_a_signed_loader_boots(board):
    assert signing.is_signed((FIRMWARE_DIR / "board.efi").read_bytes())
    boot_from(board, signing.sign(built_test_image("loader_app")))
    board.wait_for_serial("loader: started as Boot0000")


@pytest.mark.parametrize("signer", ["nobody", "another key"])
def test_a_loader_without_a_trusted_signature_is_refused_by_the_firmwares_verifier(board, tmp_path, signer):
    loader = built_test_image("loader_app")
    if signer == "another key":
        loader = signing.sign(loader, *signing.make_key(tmp_path, "Somebody Else"))
    boot_from(board, loader)
    board.wait_for_text(SECURE_BOOT_VIOLATION)
    board.press("enter")
    board.wait_for_serial("error code 03051002")
    assert "loader:" not in board.serial()


def capsule_with(driver):
    return make_capsule.capsule((FIRMWARE_DIR / "generated/update/board.fv").read_bytes(), driver)


def test_only_a_capsule_whose_flash_driver_has_a_trusted_signature_is_written(board, tmp_path):
    driver = (FIRMWARE_DIR / "update/flash_driver.efi").read_bytes()
    assert signing.is_signed(driver)
    key, certificate = signing.make_key(tmp_path, "Somebody Else")
    refused = {"unsigned.CAP": capsule_with(signing.without_signature(driver)),
               "foreign.CAP": capsule_with(signing.sign(driver, key, certificate))}
    open_first_drive(board, {**refused, "signed.CAP": capsule_with(driver)})
    for name in refused:
        read_file(board, name)
        board.wait_for_text(NOT_UEFI)
        board.click_text("Ok")
        board.wait_for_text_gone(NOT_UEFI)
    assert "flash: VerifyImage" not in board.serial()
    assert not board.flash.read_bytes().strip(b"\0")

    read_file(board, "signed.CAP")
    board.wait_for_serial("flash: VerifyImage, mode 16, options 00040101")
    board.wait_for_text("Ver. 2301")
    board.click_text("Yes")
    board.wait_until(board.resets, "the reset after the update")
    board.wait_for_serial("dispatching the flash chip's volume")
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("2301")


KEY_ROWS = ["Platform Key (PK)", "Key Exchange Keys (KEK)", "Authorized Signatures (db)",
            "Forbidden Signatures (dbx)", "Authorized Time Stamps (dbt)", "Recovery Signatures (dbr)"]


def key_status(board, *links):
    """What the Key Status page shows beside each database. The Boot tab keeps the page that it showed last."""
    open_page(board, "Boot", *links)
    board.move(1000, 650)  # Out of the rows' way.
    screen = board.wait_until(lambda: (shot := board.screen()) and all(shot.find(row, ROWS) for row in KEY_ROWS)
                              and shot, "every row of the key status")
    shown = {}
    for row in KEY_ROWS:
        box = screen.find(row, ROWS)
        shown[row] = next(value for value in ("No Keys", "Custom", "Factory and Custom", "Factory", "Known Certificate")
                          if screen.find(value, (box.right, box.top - 4, 1024, box.bottom + 4)))
    return shown


def test_the_key_status_follows_the_enrolled_keys(board):
    board.power_on()
    enter_setup(board)
    assert key_status(board, "Secure Boot", "Key Status") == {**dict.fromkeys(KEY_ROWS[:4], "Custom"),
                                                               **dict.fromkeys(KEY_ROWS[4:], "No Keys")}


def test_deleting_db_through_the_stock_key_form_changes_the_key_status(board):
    board.power_on()
    enter_setup(board)
    assert key_status(board, "Secure Boot", "Key Status")["Authorized Signatures (db)"] == "Custom"

    open_driver_page(board, "Secure Boot Configuration")
    board.click_text("Standard Mode", ROWS)
    board.click_text("Custom Mode")
    for row in ("Custom Secure Boot Options", "DB Options", "Delete Signature"):
        click_row(board, row)
    # The one certificate, by its owner's GUID.
    board.wait_for_text("Off", ROWS)
    board.click_text("On", ROWS)
    board.wait_until(lambda: board.nvram.get("db", nvram.IMAGE_SECURITY) is None, "db to leave NVRAM")

    # Previous values are loaded again, and the key status with them.
    board.press("f2")
    board.wait_for_text("Load Previous Values?")
    board.press("enter")
    board.wait_for_text_gone("Load Previous Values?")
    assert key_status(board) == {**dict.fromkeys(KEY_ROWS[:2] + KEY_ROWS[3:4], "Custom"),
                                 **dict.fromkeys(KEY_ROWS[2:3] + KEY_ROWS[4:], "No Keys")}
