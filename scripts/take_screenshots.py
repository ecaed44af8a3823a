"""Takes the README's pictures from the virtual board."""

import argparse
import tempfile
import time
from pathlib import Path

from emulator import FIRMWARE_DIR, nvram
from emulator.machine import Machine
from emulator.os_loader import system_disk_files

TABS = (0, 80, 840, 112)
ENGINE_VARIABLE = ("QORVYNSetup", "C811FA38-42C8-4579-A9BB-60E94EDDFB34")
# The displays that boards meet, from an old monitor's to today's most common one.
RESOLUTIONS = [(640, 480), (800, 600), (1024, 768), (1280, 1024), (1920, 1080)]
OUT_OF_THE_WAY = (1023, 767)
ANIMATION_SECONDS = 2


def tour(board):
    """Yields the name of each picture when its screen has been reached."""
    board.wait_for_boot_flow()
    board.press("delete")
    board.wait_for_text("Hardware Monitor")
    board.click_text("Advanced", TABS)
    board.wait_for_text("Trusted Computing")
    board.press("left")
    yield "advanced_mode"

    board.press("f6")
    board.wait_for_text("Full Speed")
    yield "fan_control"

    board.press("esc")
    board.wait_for_text("Hardware Monitor")
    board.press("f7")
    board.wait_for_text("Boot Priority")
    yield "vexo_mode"

    board.press("f7")
    board.click_text("Tool", TABS)
    time.sleep(ANIMATION_SECONDS)
    board.click_text("VEXO Flash Utility")
    board.wait_for_text("Please select the BIOS update method.")
    board.press("enter", "enter")
    board.wait_for_text_gone("Please select the BIOS update method.")
    board.press("enter")
    board.wait_for_text("update.CAP")
    yield "firmware_update"


def setup_on_each_display(folder):
    """Setup's first screen on each display, as it shows there."""
    folder.mkdir(parents=True, exist_ok=True)
    for width, height in RESOLUTIONS:
        with tempfile.TemporaryDirectory() as scratch, Machine(Path(scratch)) as board:
            board.resolution = (width, height)
            # The plain logo, which keeps the display's own mode until setup takes its own.
            board.nvram.set(*ENGINE_VARIABLE, bytes(80) + bytes([1]), nvram.NON_VOLATILE_BOOT_ONLY)
            board.power_on()
            board.wait_for_boot_flow()
            board.press("delete")
            board.wait_for_text("Hardware Monitor")
            board.move(*OUT_OF_THE_WAY)
            time.sleep(ANIMATION_SECONDS)
            board.screen().save(folder / f"{width}x{height}.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path)
    folder = parser.parse_args().folder
    folder.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as scratch, Machine(Path(scratch)) as board:
        board.add_usb_stick({"update.CAP": (FIRMWARE_DIR / "update.CAP").read_bytes()})
        board.add_sata_disk(system_disk_files(), port=0, model="System SSD", label="SYSTEM", active=True)
        board.add_sata_disk(port=1, model="Data HDD", label="DATA", active=True)
        board.power_on()
        for name in tour(board):
            board.move(*OUT_OF_THE_WAY)
            time.sleep(ANIMATION_SECONDS)
            board.screen().save(folder / f"{name}.png")
    setup_on_each_display(folder / "resolutions")


if __name__ == "__main__":
    main()
