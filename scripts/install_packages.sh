#!/bin/bash
# Installs whichever packages of packages.txt are missing.
set -euo pipefail

if ! command -v dpkg-query > /dev/null; then
    echo "error: this project builds on Debian 12" >&2
    exit 1
fi

mapfile -t wanted < <(sed -E '/^(#|$)/d' "$(dirname "$0")/packages.txt")
installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
mapfile -t missing < <(printf '%s\n' "${wanted[@]}" | grep -vxFf <(echo "$installed"))
command -v npm > /dev/null || missing+=(npm)
((${#missing[@]})) || exit 0

echo "Installing ${missing[*]}"
as_root=(env DEBIAN_FRONTEND=noninteractive)
if ((EUID != 0)); then
    if ! command -v sudo > /dev/null; then
        echo "error: installing ${missing[*]} needs root, and there is no sudo: install them as root" >&2
        exit 1
    fi
    as_root=(sudo "${as_root[@]}")
fi
# One unreachable source fails the update, but need not fail the installation.
"${as_root[@]}" apt-get update -qq || true
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "error: could not install ${missing[*]}" >&2
    exit 1
fi
