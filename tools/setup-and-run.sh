#!/usr/bin/env bash
# On a fresh Debian machine (as root, or a user with sudo): installs every build dependency, builds the Release
# configuration into build/, installs the Orvalen.vst3 bundle into ~/.vst3, runs orvalen-demo and
# paints the UI pieces into build/pictures (orvalen-pictures).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build"
bundle="$build/Kestrune_artefacts/Release/VST3/Orvalen.vst3"
installDir="$HOME/.vst3"

echo "== Installing dependencies"
"$repo/tools/install-deps.sh"

echo "== Configuring and building (Release) in $build"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

echo "== Installing the bundle into $installDir"
[ -d "$bundle" ] || { echo "setup-and-run.sh: no bundle at $bundle" >&2; exit 1; }
mkdir -p "$installDir"
rm -rf "$installDir/Orvalen.vst3"
cp -R "$bundle" "$installDir/"

echo "== Running orvalen-demo"
"$build/tools/orvalen-demo" "$installDir/Orvalen.vst3"

echo "== Painting the UI pieces (orvalen-pictures)"
"$build/tools/orvalen-pictures" "$build/pictures"
