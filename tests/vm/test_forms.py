"""The form engine on the stock firmware's own formsets."""

import re

PLATFORM_SETUP_CLASS = "93039971-8545-4B04-B45E-32EB8326040E"
BOARD_FORMSET = "7B59104A-C00D-4158-87FF-F04D6396A915"


def test_every_platform_setup_formset_of_the_stock_firmware_is_parsed_and_listed(board):
    board.add_network()
    board.power_on()
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("System Language")
    board.press("right", "right")
    board.wait_for_text("Network Stack Configuration")

    parsed = re.findall(rf"Formset (\S+) of class {PLATFORM_SETUP_CLASS}: (.+?)\s*$", board.serial(), re.M | re.I)
    assert len(parsed) >= 8
    assert {status for _, status in parsed} == {"Success"}
    assert BOARD_FORMSET not in {guid.upper() for guid, _ in parsed}, "the board's pages are precompiled"

    board.press("end")
    board.wait_for_text("IPv4 Network Configuration")
