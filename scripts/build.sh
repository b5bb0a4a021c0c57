#!/usr/bin/env bash
# Configures (once) and builds with the default preset.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake --preset default
fi
cmake --build --preset default -- -j"$(nproc)"
