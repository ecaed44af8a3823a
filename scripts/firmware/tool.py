"""What every generator shares: how it reports bad input and how it writes its output."""

import sys
from pathlib import Path


class InputError(Exception):
    """A fault in a generator's input, worded as a compiler would so that editors can jump to it."""

    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: error: {message}" if line else f"{path}: error: {message}")


def run(main):
    try:
        main()
    except InputError as error:
        sys.exit(str(error))


def write_if_changed(path, content):
    """Leaves an up-to-date file alone, so that nothing that depends on it is rebuilt."""
    path = Path(path)
    data = content.encode() if isinstance(content, str) else content
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
