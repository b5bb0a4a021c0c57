#!/usr/bin/env bash
# Stores of 100,000 reminders built as a user brings one over, by `import` of
# an export: 1,000 upcoming + 99,000 done, and 50,000 upcoming + 50,000 done.
# Prints the median of N runs of `liste` on each, and on a store holding only
# the open part of it; then the median of M imports of 20,000 records into an
# empty store.
# Usage: bench/cli/grand-stock.sh [path/to/zeltra-memo] [runs] [imports]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$racine/build/src/cli/zeltra-memo}
tours=${2:-15}
imports=${3:-5}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME DISPLAY WAYLAND_DISPLAY

# shellcheck source=../support/commun.sh
. "$racine/bench/support/commun.sh"

for forme in "1000 99000" "1000 0" "50000 50000" "50000 0"; do
  read -r a_venir finis <<<"$forme"
  export HOME=$travail/liste-$a_venir-$finis
  mkdir -p "$HOME"
  export_genere 5 "$a_venir" "$finis" "$HOME/export.json"
  "$exe" import "$HOME/export.json" >/dev/null
  echo "liste, $a_venir upcoming + $finis done (median of $tours): $(duree_mediane "$tours" "$exe" liste)"
done

export_genere 5 0 20000 "$travail/import.json"
compte=0
import_neuf() {
  compte=$((compte + 1))
  HOME=$travail/import-$compte "$exe" import "$travail/import.json"
}
echo "import of 20,000 into an empty store (median of $imports): $(duree_mediane "$imports" import_neuf)"
