"""The virtual board in QEMU, for `make run`, for the emulator tests and for driving it by hand."""

import os
from pathlib import Path

FIRMWARE_DIR = Path(os.environ.get("FIRMWARE_DIR", Path(__file__).resolve().parents[2] / "build/firmware"))
