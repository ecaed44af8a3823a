"""Powers the virtual board on for a person: in a window where there is a display, else over VNC on loopback."""

import argparse
import os
import socket
from pathlib import Path

from emulator import FIRMWARE_DIR
from emulator.machine import Machine
from emulator.os_loader import system_disk_files

FIRST_VNC_PORT = 5900


def display_arguments():
    if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return ["-display", "gtk,zoom-to-fit=off,show-menubar=off"]
    port = next(port for port in range(FIRST_VNC_PORT, FIRST_VNC_PORT + 100) if is_free(port))
    print(f"There is no display here. Connect a VNC viewer to 127.0.0.1:{port}; Ctrl+C powers the board off.")
    return ["-display", f"vnc=127.0.0.1:{port - FIRST_VNC_PORT}"]


def is_free(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) != 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, epilog="Further arguments go to QEMU.")
    parser.add_argument("--folder", type=Path, default=FIRMWARE_DIR.parent / "run", help="NVRAM, flash and disks")
    parser.add_argument("--secure-boot", action="store_true",
                        help="on the stock firmware's secure-boot build, with its test keys enrolled")
    options, qemu_arguments = parser.parse_known_args()

    # Each firmware keeps variables of its own.
    folder = options.folder / "secure-boot" if options.secure_boot else options.folder
    machine = Machine(folder, secure_boot=options.secure_boot)
    # An update that was flashed earlier would hide what has been built since.
    if machine.flash.stat().st_mtime < (FIRMWARE_DIR / "board.efi").stat().st_mtime:
        machine.write_flash(b"")
    stick = machine.add_usb_stick({path.name: path.read_bytes() for path in FIRMWARE_DIR.glob("*.CAP")})
    machine.add_sata_disk(system_disk_files(signed=options.secure_boot), port=0, model="System SSD", label="SYSTEM", active=True)
    machine.add_sata_disk(port=1, model="Data HDD", label="DATA", active=True)
    machine.add_network("user")
    machine.add_nvme_disk(megabytes=1024, label="SCRATCH")  # For secure erase.
    # Only on request: where the host's KVM cannot run the guest, QEMU stops at its first exit instead of falling back.
    accelerators = ["-accel", "kvm"] if os.environ.get("KVM") == "1" and os.access("/dev/kvm", os.W_OK) else []
    command = machine.command() + accelerators + ["-accel", "tcg", "-name", "Virtual board"] + display_arguments()
    print(f"Press Delete or F2 for setup.\nUSB stick:  {stick.path}\nSerial log: {machine.folder / 'serial.log'}",
          flush=True)
    os.chdir(machine.folder)
    os.execvp(command[0], command + qemu_arguments)


if __name__ == "__main__":
    main()
