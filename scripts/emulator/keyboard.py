"""Key names, on a US keyboard."""

import string

_ALIASES = {"enter": "ret", "escape": "esc", "del": "delete", "space": "spc", "pageup": "pgup", "pagedown": "pgdn"}
_PUNCTUATION = {"-": "minus", "=": "equal", "[": "bracket_left", "]": "bracket_right", "\\": "backslash",
                ";": "semicolon", "'": "apostrophe", "`": "grave_accent", ",": "comma", ".": "dot", "/": "slash",
                " ": "spc", "\n": "ret"}
_SHIFTED = dict(zip(string.ascii_uppercase + '!@#$%^&*()_+{}|:"~<>?',
                    string.ascii_lowercase + "1234567890-=[]\\;'`,./"))


def key_codes(key):
    """QEMU's codes for a character or for a name such as "f10", "enter" or "ctrl+alt+delete", in pressing order."""
    if len(key) > 1:
        return [_ALIASES.get(name, name) for name in key.lower().split("+")]
    if key in _SHIFTED:
        return ["shift", *key_codes(_SHIFTED[key])]
    return [_PUNCTUATION.get(key, key)]
