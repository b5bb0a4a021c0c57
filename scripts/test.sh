#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
#
# Each source is compiled as few times as the checks allow: the unit and
# end-to-end tests run once, on the whole program built with ASan and UBSan
# (the benchmarks, which share the tests' fakes, are compiled there too); the
# plain build is the Debian package's; the fuzzing build is the parser's
# alone. The builds that no test waits for run in the background at idle
# priority, in the time the foreground leaves unused (the tests spend most of
# theirs waiting on their programs). Each phase's time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$SECONDS
phases=()
phase() {
  phases+=("$(printf '%-40s %5d s' "$1" "$((SECONDS - debut_phase))")")
  debut_phase=$SECONDS
}
debut_phase=$SECONDS

bash scripts/install-deps.sh
phase "install"

journaux=$(mktemp -d)
corpus=$(mktemp -d)
arriere_plan=()
nettoyer() {
  local pid
  for pid in "${arriere_plan[@]}"; do
    kill -- -"$pid" 2>/dev/null || true
  done
  rm -rf "$corpus" "$journaux"
}
trap nettoyer EXIT

# en_arriere_plan NAME COMMAND...: runs it at idle priority, in a session of
# its own so that an early failure stops the whole of it. Where the kernel
# groups each session's processes (autogroup), the groups share the CPU
# evenly whatever their processes' priority: the new session's group is put
# at the lowest weight, or the background would take half of the CPU from
# the builds and tests the run waits on. The kernel takes that change from
# an ordinary user once per tenth of a second, hence the retries.
en_arriere_plan() {
  local nom=$1
  shift
  setsid bash -c 'if [ -w /proc/self/autogroup ]; then
      for _ in 1 2 3 4 5 6 7 8 9 10; do echo 19 2>/dev/null >/proc/self/autogroup && break; sleep 0.2; done
    fi
    exec chrt --idle 0 "$@"' sh "$@" >"$journaux/$nom" 2>&1 &
  arriere_plan+=($!)
}
# attendre_arriere_plan INDEX NAME: its status, with the end of its log on failure.
attendre_arriere_plan() {
  if ! wait "${arriere_plan[$1]}"; then
    echo "The $2 build failed; the end of its log:" >&2
    tail -n 60 "$journaux/$2" >&2
    exit 1
  fi
}

# The Windows command line, its libraries and its tests.
en_arriere_plan windows bash scripts/windows/construire-cli.sh
# The package's plain build, with warnings as errors as in the presets; the
# package's own check below finds it built. Line tables are enough there: the
# package ships stripped files.
options_paquet=(-DZM_WARNINGS_AS_ERRORS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
en_arriere_plan paquet bash scripts/package.sh build-paquet "${options_paquet[@]}"

# The whole program under ASan and UBSan, unit and end-to-end tests alike:
# the test preset sets the sanitizer options in the environment, which the
# program's processes started by the tests inherit. Configured every time, so
# that a build folder made before the preset last changed gets its settings.
cmake --preset asan >/dev/null
cmake --build --preset asan -- -j"$(nproc)"
phase "build, ASan and UBSan"

# Fuzzing, bounded: the parser and the ISO time reader under ASan and UBSan.
# New inputs go to a scratch corpus; any crash or sanitizer report fails here.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_analyseur -- -j"$(nproc)"
build-fuzz/fuzz/fuzz_analyseur -runs=200000 -max_len=4096 -timeout=10 -max_total_time=100 -verbosity=0 \
  -dict=fuzz/analyseur.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" fuzz/corpus
phase "fuzzing, build and run"

ctest --preset asan -j"$(nproc)"
phase "tests, ASan and UBSan"

# The Debian package, installed, used by a fresh user and removed: after the
# tests, as it installs a system package.
attendre_arriere_plan 1 paquet
phase "package build (waited for)"
bash tests/paquet/verifier-paquet.sh build-paquet "${options_paquet[@]}"
phase "package check"

# The Windows tests under wine, once their build in the background is done.
attendre_arriere_plan 0 windows
phase "Windows build (waited for)"
bash scripts/windows/tester-cli.sh
phase "Windows tests under wine"

echo "== time by phase (the background builds count where they were waited for)"
printf '%s\n' "${phases[@]}"
printf '%-40s %5d s\n' "in all" "$((SECONDS - debut))"
