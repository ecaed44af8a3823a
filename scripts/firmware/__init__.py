"""Encoders for the UEFI and PI formats that the build produces."""
