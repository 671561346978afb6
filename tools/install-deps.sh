#!/usr/bin/env bash
# Installs everything the build, the tests and the demonstration need on Debian.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git ca-certificates
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev
    clang libclang-rt-14-dev
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
