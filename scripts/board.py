#!/usr/bin/python3
"""Drives the virtual board step by step, without a window. Between two calls the board stands still.

  board.py new key:delete 'wait:Exit' click:500,300 shot:setup.png
  board.py key:down*3,enter 'click:Boot' sleep:1 shot:boot.png off

steps:
  on, new          power on, and wait for the power-on sequence; `new` first erases NVRAM, flash and disks
  off, reset
  key:A,B*N,...    press keys: a character, or f1, enter, esc, up, pgdn, tab, shift+tab, ctrl+alt+delete ...
  type:TEXT
  move:X,Y   click:X,Y   click:TEXT   double:X,Y   right:X,Y   wheel:up|down   drag:X,Y,X,Y
  wait:TEXT        until the screen shows the text
  log:PATTERN      until the serial port shows the regular expression
  sleep:SECONDS
  shot:FILE.png
  serial           print what the serial port has shown
  variables        print the variables in NVRAM
"""

import argparse
import re
import shutil
import sys
import time
from pathlib import Path

from emulator import FIRMWARE_DIR
from emulator.machine import Machine, built_test_image

WAIT_SECONDS = 40


def numbers(text):
    return [int(number) for number in text.split(",")]


def power_on(machine, options):
    machine.power_off()
    capsule = FIRMWARE_DIR / "update.CAP"
    files = {capsule.name: capsule.read_bytes()} if capsule.exists() else {}
    machine.add_usb_stick(files | {path.name: path.read_bytes() for path in options.usb_file})
    if options.bootable:
        machine.add_sata_disk({"EFI/BOOT/BOOTX64.EFI": built_test_image("loader_app")})
    for name in options.driver:
        machine.add_test_driver(name)
    machine.qemu_arguments += options.qemu.split()
    machine.power_on(lifetime=3600)
    machine.wait_for_boot_flow()


def press(machine, keys):
    for key in keys.split(","):
        name, count = re.fullmatch(r"(.+?)(?:\*(\d+))?", key).groups("1")
        machine.press(*[name] * int(count))


def click(machine, target):
    if re.fullmatch(r"\d+,\d+", target):
        machine.click(*numbers(target))
    else:
        machine.click_text(target, timeout=WAIT_SECONDS)


def turn_wheel(machine, direction):
    for down in (True, False):
        machine.button(down, f"wheel-{direction}")


def print_variables(machine, _):
    for (name, guid), data in machine.nvram.variables().items():
        print(f"{guid} {name}: {data.hex(' ')}")


STEPS = {
    "off": lambda machine, _: machine.power_off(),
    "reset": lambda machine, _: machine.reset(),
    "key": press,
    "type": Machine.type,
    "move": lambda machine, position: machine.move(*numbers(position)),
    "click": click,
    "double": lambda machine, position: machine.click(*numbers(position), count=2),
    "right": lambda machine, position: machine.click(*numbers(position), button="right"),
    "wheel": turn_wheel,
    "drag": lambda machine, path: machine.drag(numbers(path)[:2], numbers(path)[2:]),
    "wait": lambda machine, text: print(text, machine.wait_for_text(text, timeout=WAIT_SECONDS)),
    "log": lambda machine, pattern: machine.wait_for_serial(pattern, timeout=WAIT_SECONDS),
    "sleep": lambda _, seconds: time.sleep(float(seconds)),
    "shot": lambda machine, path: machine.screen().save(path),
    "serial": lambda machine, _: print(machine.serial().replace("\x1b", "")),
    "variables": print_variables,
}


def attach(options):
    machine = Machine(options.folder)
    machine.resolution = tuple(map(int, options.resolution.split("x")))
    machine.learn_letterings()
    if machine.connect():
        machine.resume()
    return machine


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("steps", nargs="+")
    parser.add_argument("--folder", type=Path, default=FIRMWARE_DIR.parent / "manual", help="the board's state")
    parser.add_argument("--resolution", default="1024x768")
    parser.add_argument("--bootable", action="store_true", help="fit a SATA disk with a test loader")
    parser.add_argument("--usb-file", type=Path, action="append", default=[], help="a file to put on the USB stick")
    parser.add_argument("--driver", action="append", default=[], help="a driver of tests/vm/drivers/ to add")
    parser.add_argument("--qemu", default="", help="further arguments for QEMU")
    options = parser.parse_intermixed_args()

    machine = attach(options)
    try:
        for step in options.steps:
            name, _, argument = step.partition(":")
            if name == "new":
                machine.power_off()
                shutil.rmtree(options.folder)
                machine = attach(options)
            if name in ("on", "new"):
                power_on(machine, options)
            elif name not in STEPS:
                parser.error(f"unknown step {step}")
            elif machine.is_on or name in ("off", "serial", "variables"):
                STEPS[name](machine, argument)
            else:
                sys.exit("The board is off.")
    except (RuntimeError, TimeoutError) as error:
        sys.exit(f"{error}\n{machine.serial()[-1500:]}".replace("\x1b", ""))
    finally:
        if machine.is_on:
            machine.pause()


if __name__ == "__main__":
    main()
