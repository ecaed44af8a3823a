"""The fan control page and the tuning wizard, from the key that opens them to what NVRAM holds after the reset."""

from emulator import nvram
from test_setup import enter_setup, save_and_reset

CHA1 = 24
WIZARD_ANSWERS = slice(625, 627)
FAN_LIST = (24, 136, 256, 688)
PROFILES = (272, 580, 1000, 688)
FAN_BUTTONS = (272, 696, 1000, 760)
PANE = (64, 250, 960, 620)
WIZARD_BUTTONS = (64, 626, 960, 688)


def chart_point(degrees, percent):
    return 400 + round(4.95 * degrees), 496 - round(2.46 * percent)


def next_pane(board, text):
    board.click_text("Next", WIZARD_BUTTONS)
    board.wait_for_text(text, PANE)


def test_a_dragged_fan_curve_is_stored_by_the_save(board):
    board.power_on()
    enter_setup(board)
    board.press("f6")
    board.click_text("Optimize All", FAN_LIST)
    board.wait_until(lambda: board.nvram.get("FanCalibrateData"), "the calibration")
    board.wait_for_text("Full Speed", PROFILES)
    board.click_text("CHA1 FAN", FAN_LIST)
    board.click_text("Manual", PROFILES)
    board.wait_for_text_gone("Apply All", FAN_BUTTONS)
    board.drag(chart_point(45, 70), chart_point(55, 50))
    board.click_text("Apply", FAN_BUTTONS)
    board.press("esc")
    board.wait_for_text("Hardware Monitor")
    assert board.nvram.get("SorelFan")[CHA1 + 1] == 0

    save_and_reset(board, "Chassis Fan 1 Profile [Standard]->[Manual]")
    block = board.nvram.get("SorelFan")[CHA1:]
    # The control stays automatic: it already drove the fan as the PWM fan that it is.
    assert (block[0], block[1], block[13], block[15]) == (1, 3, 55, 50)
    logged = board.nvram.get("BiosEventLog").decode("utf-16-le")
    assert "Chassis Fan 1 Control" not in logged


def test_the_keys_alone_tune_the_processor(board):
    board.power_on()
    enter_setup(board)
    board.press("f11")
    board.wait_for_text("Freq: 3600 MHz", PANE)
    board.press("enter", "right", "enter", "tab", "enter")
    board.wait_for_text("Water cooler", PANE)
    board.press("right", "right", "enter", "right", "right", "right", "enter")
    board.wait_for_text("17% up", PANE)
    board.press("right", "enter")
    board.wait_for_text("Notice")
    board.press("enter")

    enter_setup(board)
    board.wait_for_text("4200 MHz")
    assert board.nvram.get("Setup")[WIZARD_ANSWERS] == bytes([2, 2])
    assert board.serial().count("Tuned to") == 1


def test_the_raid_marker_leads_to_a_new_volume(board):
    board.nvram.set("WizardRaidFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2", b"\1", nvram.NON_VOLATILE_BOOT_ONLY)
    board.power_on()
    board.click_text("SATA mode", (512, 340, 960, 510))
    next_pane(board, "Tessera SSD 250")
    next_pane(board, "Easy Backup")
    board.click_text("Super Speed", PANE)
    next_pane(board, "Super Speed (RAID 5)")
    board.click_text("Super Speed (RAID 5)", PANE)
    board.click_text("Next", WIZARD_BUTTONS)
    for text in ("The following drives", "Ensure that you back up", "RAID Level: RAID 5"):
        board.wait_for_text(text)
        board.click_text("Yes", WIZARD_BUTTONS)
    board.wait_for_text("system will be reset")
    board.press("enter")
    board.wait_until(lambda: board.resets() == 1, "the reset")
    assert "new volume of level code 4 on ports 0d" in board.serial().lower()
    assert board.nvram.get("WizardRaidFlag") == b"\0"
