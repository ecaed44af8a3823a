"""A real operating-system loader for the board to start: Debian's systemd-boot."""

from pathlib import Path

from . import signing

LOADER = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
REMOVABLE_MEDIA_FILE = "EFI/BOOT/BOOTX64.EFI"
# With no system installed, this is the one entry of the loader's menu.
FIRMWARE_ENTRY = "Reboot Into Firmware Interface"


def system_disk_files(signed=False):
    """With `signed`, the loader carries the test key's signature, as the secure-boot firmware wants."""
    loader = signing.sign(LOADER.read_bytes()) if signed else LOADER.read_bytes()
    return {REMOVABLE_MEDIA_FILE: loader, "loader/loader.conf": b"timeout menu-force\n"}
