"""A real operating-system loader for the board to start: Debian's systemd-boot."""

from pathlib import Path

LOADER = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
REMOVABLE_MEDIA_FILE = "EFI/BOOT/BOOTX64.EFI"
# With no system installed, this is the one entry of the loader's menu.
FIRMWARE_ENTRY = "Reboot Into Firmware Interface"


def system_disk_files():
    return {REMOVABLE_MEDIA_FILE: LOADER.read_bytes(), "loader/loader.conf": b"timeout menu-force\n"}
