#!/usr/bin/env bash
# Installs every Debian package needed to build, test and benchmark the
# project. Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PAQUETS=(
  build-essential cmake ninja-build ccache pkg-config git
  libcli11-dev libsqlitecpp-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libpcre2-dev libical-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libspdlog-dev libfmt-dev libcurl4-openssl-dev
  qt6-base-dev xvfb openbox x11-utils xdotool wmctrl trayer
  libgl-dev libx11-6 libxcb1-dev libfontconfig-dev fonts-dejavu-core fonts-symbola fonts-tlwg-purisa
  faketime
  libsecret-1-dev gnome-keyring dbus-daemon dbus-bin
  alsa-utils libasound2-plugins libportaudio2 portaudio19-dev libsndfile1-dev libarchive-dev libssl-dev
  espeak-ng sox
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop pulseaudio pulseaudio-utils dunst
  lintian desktop-file-utils appstream man-db strace
)

# npm fetches what only its registry has; a machine may already carry its
# own Node.js, whose npm Debian's package would conflict with.
if ! command -v npm >/dev/null; then
  PAQUETS+=(npm)
fi

manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done

if [ ${#manquants[@]} -ne 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
  echo "Installing: ${manquants[*]}"
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

# The Vosk speech library has no Debian package: its npm package carries the
# built library. It goes to third_party/vosk (ignored by git), where the
# program built from this tree looks for it; the install rules copy it next
# to the installed program. Fetched again only when the version changes.
VOSK_VERSION=0.3.39
VOSK_SHA256=9f94ef218c32e271ae8ac84065ab25191af48832c06c6e624984b1c80f0b0920
vosk_dossier="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/third_party/vosk"
if [ "$(uname -m)" = x86_64 ] && [ "$(cat "$vosk_dossier/VERSION" 2>/dev/null)" != "$VOSK_VERSION" ]; then
  vosk_travail="$(mktemp -d)"
  trap 'rm -rf "$vosk_travail"' EXIT
  (cd "$vosk_travail" && npm pack --silent "vosk@$VOSK_VERSION" >/dev/null)
  tar -xzf "$vosk_travail/vosk-$VOSK_VERSION.tgz" -C "$vosk_travail" package/lib/linux-x86_64/libvosk.so
  echo "$VOSK_SHA256  $vosk_travail/package/lib/linux-x86_64/libvosk.so" | sha256sum --check --quiet
  mkdir -p "$vosk_dossier"
  install -m 0755 "$vosk_travail/package/lib/linux-x86_64/libvosk.so" "$vosk_dossier/libvosk.so"
  echo "$VOSK_VERSION" > "$vosk_dossier/VERSION"
fi
