"""Checks that each folder includes only itself and the layers below it."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def read_layers(root):
    """Lowest first."""
    return re.search(r"set\(LAYERS ([^)]*)\)", (root / "CMakeLists.txt").read_text())[1].split() + ["board", "tests"]


def violations(root):
    layers = read_layers(root)
    for rank, layer in enumerate(layers):
        folder = root / layer if (root / layer).is_dir() else root / "src" / layer
        for path in sorted([*folder.rglob("*.h"), *folder.rglob("*.cpp")]):
            for number, line in enumerate(path.read_text().splitlines(), 1):
                include = re.match(r'\s*#\s*include\s*["<]([^/">]+)/', line)
                if include and include[1] in ("..", "src", *layers[rank + 1:]):
                    yield f"{path.relative_to(root)}:{number}: error: {layer}/ may not include {include[1]}/"


if __name__ == "__main__":
    sys.exit("\n".join(violations(ROOT)) or None)
