#!/usr/bin/env bash
# Builds the Debian package from the install rules, in its own build folder
# (the program alone: no tests, no benchmarks), and prints the .deb's path.
#   scripts/package.sh [build-folder [cmake-option...]]     default: build-paquet
# The options go to the folder's configuration after the package's own (the
# test command turns warnings into errors there).
set -euo pipefail
cd "$(dirname "$0")/.."
dossier=${1:-build-paquet}
shift $(($# > 0 ? 1 : 0))
lanceur=()
if command -v ccache >/dev/null; then
  lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Configured every time, so that a manual page or completion added since the
# last run is picked up by the install rules.
cmake -S . -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanceur[@]}" \
  -DCMAKE_INSTALL_PREFIX=/usr -DZM_BUILD_TESTS=OFF -DZM_BUILD_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$dossier" --target package -- -j"$(nproc)" >&2
ls "$PWD/$dossier"/zeltra-memo_*.deb
