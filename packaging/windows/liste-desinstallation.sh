#!/usr/bin/env bash
# Prints the uninstaller's removal lines for an installed tree: each file the
# installer puts down, then each of its folders, deepest first, removed only
# when empty. Usage: liste-desinstallation.sh <tree> > liste.nsh
set -euo pipefail
cd "$1"
find . -type f | LC_ALL=C sort | while read -r f; do
  printf 'Delete "$INSTDIR\\%s"\n' "${f#./}" | tr / '\\'
done
find . -mindepth 1 -type d | awk '{ print gsub("/", "/"), $0 }' | LC_ALL=C sort -k1,1nr -k2 | cut -d' ' -f2- |
  while read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${d#./}" | tr / '\\'
  done
