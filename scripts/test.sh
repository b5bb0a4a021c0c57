#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Configured every time, so that a build folder made before the preset last
# changed still gets its settings (warnings as errors among them).
cmake --preset default >/dev/null
bash scripts/build.sh
# Fuzzing, bounded: the parser and the ISO time reader under ASan and UBSan.
# New inputs go to a scratch corpus; any crash or sanitizer report fails here.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_analyseur -- -j"$(nproc)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/fuzz/fuzz_analyseur -runs=200000 -max_len=4096 -timeout=10 -max_total_time=100 -verbosity=0 \
  -dict=fuzz/analyseur.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" fuzz/corpus

# The whole program under ASan and UBSan, unit and end-to-end tests alike:
# the test preset sets the sanitizer options in the environment, which the
# program's processes started by the tests inherit.
cmake --preset asan >/dev/null
cmake --build --preset asan -- -j"$(nproc)"
ctest --preset asan -j"$(nproc)"

ctest --preset default -j"$(nproc)"

# The Debian package, installed, used by a fresh user and removed: last, as it
# installs a system package.
bash tests/paquet/verifier-paquet.sh build-paquet
