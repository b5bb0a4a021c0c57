#!/usr/bin/env bash
# Draws share/icons again from share/icons/source/DessinerIcones.cpp. The
# icons are committed; run this only after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -fPIC share/icons/source/DessinerIcones.cpp -o "$travail/dessiner-icones" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$travail/dessiner-icones" share/icons
ls -l share/icons
