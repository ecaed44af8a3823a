"""Authenticode signatures, for the images that the secure-boot build of the stock firmware is to load."""

import subprocess
import tempfile
from pathlib import Path

# The test key of the stock firmware's package, whose certificate its secure-boot variables hold as PK, KEK and db.
TEST_KEY = Path("/usr/share/ovmf/PkKek-1-snakeoil.key")
TEST_CERTIFICATE = Path("/usr/share/ovmf/PkKek-1-snakeoil.pem")
TEST_KEY_PASSPHRASE = "snakeoil"  # Published with the key, which signs for tests only.


def sign(image, key=TEST_KEY, certificate=TEST_CERTIFICATE, passphrase=TEST_KEY_PASSPHRASE):
    """The image with a signature by `key`, in place of any it had."""
    with tempfile.TemporaryDirectory() as folder:
        plain_key, unsigned, signed = (Path(folder) / name for name in ("key.pem", "unsigned.efi", "signed.efi"))
        subprocess.run(["openssl", "pkey", "-in", key, "-passin", "stdin", "-out", plain_key], input=passphrase,
                       text=True, check=True, capture_output=True)
        unsigned.write_bytes(without_signature(image))
        subprocess.run(["sbsign", "--key", plain_key, "--cert", certificate, "--output", signed, unsigned],
                       check=True, capture_output=True)
        return signed.read_bytes()


def without_signature(image):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "image.efi"
        path.write_bytes(image)
        # Fails on an image that has no signature, which is then as wanted.
        subprocess.run(["sbattach", "--remove", path], capture_output=True)
        return path.read_bytes()


def is_signed(image, certificate=TEST_CERTIFICATE):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "image.efi"
        path.write_bytes(image)
        return subprocess.run(["sbverify", "--cert", certificate, path], capture_output=True).returncode == 0


def make_key(folder, name):
    """A new key and its self-signed certificate, which no firmware trusts: (key path, certificate path)."""
    key, certificate = Path(folder) / f"{name}.key", Path(folder) / f"{name}.pem"
    subprocess.run(["openssl", "req", "-new", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "30",
                    "-subj", f"/CN={name}", "-keyout", key, "-out", certificate], check=True, capture_output=True)
    return key, certificate
