"""Prints the C++ sources under src/ and board/ that changed since a commit, for clang-tidy.

A changed header stands for the source of the same name beside it, and for the sources that include it by name.
"""

import argparse
import re
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
_FOLDERS = ("src", "board")


def git(*arguments):
    return subprocess.run(["git", "-C", str(ROOT), *arguments], check=True, capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("base", nargs="?", help="the commit to compare with; nothing is printed without one")
    args = parser.parse_args()
    if not args.base:
        return
    changed = [ROOT / name for name in git("diff", "--name-only", "--diff-filter=d", args.base, "--", *_FOLDERS).split()]
    changed += [ROOT / name for name in git("ls-files", "--others", "--exclude-standard", "--", *_FOLDERS).split()]
    sources = {path for path in changed if path.suffix == ".cpp"}
    headers = [path for path in changed if path.suffix == ".h"]
    if headers:
        # Sources include a header of src/ by its path below src/, and one of board/ by its path from the top.
        names = [str(header.relative_to(ROOT)).removeprefix("src/") for header in headers]
        included = re.compile("|".join(re.escape(f'#include "{name}"') for name in names))
        for folder in _FOLDERS:
            for source in (ROOT / folder).rglob("*.cpp"):
                if source.with_suffix(".h") in headers or included.search(source.read_text(encoding="utf-8")):
                    sources.add(source)
    print(" ".join(sorted(str(source) for source in sources if source.exists())))


if __name__ == "__main__":
    main()
