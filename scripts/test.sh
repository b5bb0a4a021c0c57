#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The Windows command line, its libraries and its tests build in the
# background at idle priority: they take only the time the Linux builds and
# tests leave unused, most of it while those tests wait on their programs.
# In a session of its own, so that an early failure stops the whole of it.
windows_journal=$(mktemp)
setsid chrt --idle 0 bash scripts/windows/construire-cli.sh >"$windows_journal" 2>&1 &
windows=$!
corpus=$(mktemp -d)
nettoyer() {
  kill -- -"$windows" 2>/dev/null || true
  rm -rf "$corpus" "$windows_journal"
}
trap nettoyer EXIT

# Configured every time, so that a build folder made before the preset last
# changed still gets its settings (warnings as errors among them).
cmake --preset default >/dev/null
bash scripts/build.sh
# Fuzzing, bounded: the parser and the ISO time reader under ASan and UBSan.
# New inputs go to a scratch corpus; any crash or sanitizer report fails here.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_analyseur -- -j"$(nproc)"
build-fuzz/fuzz/fuzz_analyseur -runs=200000 -max_len=4096 -timeout=10 -max_total_time=100 -verbosity=0 \
  -dict=fuzz/analyseur.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" fuzz/corpus

# The whole program under ASan and UBSan, unit and end-to-end tests alike:
# the test preset sets the sanitizer options in the environment, which the
# program's processes started by the tests inherit.
cmake --preset asan >/dev/null
cmake --build --preset asan -- -j"$(nproc)"
ctest --preset asan -j"$(nproc)"

ctest --preset default -j"$(nproc)"

# The Windows tests under wine, once their build in the background is done.
if ! wait "$windows"; then
  echo "The Windows build failed; the end of its log:" >&2
  tail -n 60 "$windows_journal" >&2
  exit 1
fi
bash scripts/windows/tester-cli.sh

# The Debian package, installed, used by a fresh user and removed: last, as it
# installs a system package.
bash tests/paquet/verifier-paquet.sh build-paquet
