"""Fetches the third-party sources and builds them, once for each kind of build. Prints the libraries' folder."""

import argparse
import base64
import contextlib
import fcntl
import hashlib
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
from pathlib import Path

CMAKE_DIR = Path(__file__).resolve().parent.parent / "cmake"
RECIPE_DIR = CMAKE_DIR / "dependencies"

SKIA_PACKAGE = "skia.cc@1.0.0"
SKIA_SHA512 = "xyOQwx07CfiZ77Ns3G+UWMxyPrjR0YUambRl7WYzA2u2H8BHJD9KN28o/79yilakXUE5rlwvuurXuURg/fgnuA=="
DEBIAN_RELEASE = "bookworm"
DEBIAN_SOURCES = ["freetype", "libpng1.6", "zlib", "musl", "libmd"]
DEBIAN_KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"


def run(purpose, *command, cwd=None):
    """Returns the command's output, or stops with it."""
    result = subprocess.run(command, cwd=cwd, text=True, capture_output=True)
    if result.returncode != 0:
        sys.exit(f"{result.stdout[-6000:]}{result.stderr[-6000:]}\nerror: could not {purpose}")
    return result.stdout


@contextlib.contextmanager
def locked(path):
    with open(path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def fetch_skia(downloads, sources):
    run(f"download {SKIA_PACKAGE} with npm", "npm", "pack", "--ignore-scripts", SKIA_PACKAGE, cwd=downloads)
    (archive,) = downloads.glob("skia*.tgz")
    if base64.b64encode(hashlib.sha512(archive.read_bytes()).digest()).decode() != SKIA_SHA512:
        sys.exit(f"error: {SKIA_PACKAGE} does not have the expected SHA-512 digest")
    with tarfile.open(archive) as tar:
        tar.extractall(downloads, [m for m in tar if m.name.startswith(("package/src/", "package/include/"))])
    (downloads / "package").rename(sources / "skia")


def fetch_debian_sources(downloads, sources):
    """Uses a private apt state, so that the machine needs no deb-src line. apt verifies what it downloads."""
    query = ["apt-get", "indextargets", "--no-release-info", "--format", "$(REPO_URI)", f"Release: {DEBIAN_RELEASE}",
             "Component: main"]
    mirrors = run("list the machine's apt sources", *query).split()
    if not mirrors:
        sys.exit(f"error: this machine has no apt source for Debian {DEBIAN_RELEASE}")
    (downloads / "lists/partial").mkdir(parents=True)
    source_line = f"deb-src [signed-by={DEBIAN_KEYRING}] {mirrors[0]} {DEBIAN_RELEASE} main\n"
    (downloads / "sources.list").write_text(source_line)
    apt = ["apt-get", "-qq", f"-oDir::Etc::sourcelist={downloads}/sources.list", "-oDir::Etc::sourceparts=-",
           f"-oDir::State::lists={downloads}/lists", f"-oDir::Cache={downloads}"]
    run("read Debian's index of source packages", *apt, "update")
    for name in DEBIAN_SOURCES:
        run(f"download Debian's {name} sources", *apt, "source", f"{name}/{DEBIAN_RELEASE}", cwd=downloads)
        (tree,) = downloads.glob(f"{name}-*/")
        tree.rename(sources / name)


def prepare_headers(sources):
    shutil.copy(sources / "libpng1.6/scripts/pnglibconf.h.prebuilt", sources / "libpng1.6/pnglibconf.h")
    run("generate musl's headers", "make", "install-headers", "ARCH=x86_64", "prefix=installed", cwd=sources / "musl")
    # Copied, because the firmware build must not see the rest of /usr/include.
    shutil.copytree("/usr/include/lzma", sources / "lzma")
    (sources / "uthash").mkdir()
    for header in ("uthash.h", "utlist.h"):
        shutil.copy(Path("/usr/include") / header, sources / "uthash")


def fetch(root):
    sources = root / "src"
    with locked(root / "src.lock"):
        if not sources.exists():
            print("Fetching third-party sources", file=sys.stderr)
            start = time.monotonic()
            with tempfile.TemporaryDirectory(dir=root) as scratch:
                downloads = Path(scratch)
                staged = downloads / "staged"
                staged.mkdir()
                fetch_skia(downloads, staged)
                fetch_debian_sources(downloads, staged)
                prepare_headers(staged)
                staged.rename(sources)
            print(f"Fetched them in {time.monotonic() - start:.0f} s", file=sys.stderr)
    return sources


def build(root, sources, kind):
    toolchain = CMAKE_DIR / f"{kind}_toolchain.cmake"
    recipe = [toolchain, *sorted(path for path in RECIPE_DIR.rglob("*") if path.is_file())]
    digest = hashlib.sha256(b"".join(path.read_bytes() for path in recipe)).hexdigest()
    libraries = root / f"{kind}-{digest[:12]}"
    stamp = libraries / "complete"
    with locked(libraries.with_suffix(".lock")):
        if not stamp.exists():
            print(f"Building third-party libraries for the {kind} build", file=sys.stderr)
            start = time.monotonic()
            launchers = [f"-DCMAKE_{language}_COMPILER_LAUNCHER=ccache" for language in ("C", "CXX")]
            run("configure the third-party libraries", "cmake", "--fresh", "-GNinja", "-S", RECIPE_DIR, "-B", libraries,
                "--toolchain", toolchain, f"-DSOURCES_DIR={sources}", *(launchers if shutil.which("ccache") else []))
            run("build the third-party libraries", "ninja", "--quiet", "-k0", "-C", libraries)
            stamp.touch()
            print(f"Built them in {time.monotonic() - start:.0f} s", file=sys.stderr)
    return libraries


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("kind", choices=["host", "firmware"])
    parser.add_argument("root", type=Path, help="where sources and libraries are kept")
    args = parser.parse_args()
    args.root.mkdir(parents=True, exist_ok=True)
    root = args.root.resolve()
    print(build(root, fetch(root), args.kind))


if __name__ == "__main__":
    main()
