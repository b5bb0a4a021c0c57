#!/usr/bin/env bash
# Installs every Debian package needed to build, test and benchmark the
# project. Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PAQUETS=(
  build-essential cmake ninja-build ccache pkg-config git
  libcli11-dev libsqlitecpp-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libspdlog-dev libfmt-dev libcurl4-openssl-dev
  qt6-base-dev xvfb openbox x11-utils xdotool trayer
  libgl-dev libx11-6 libxcb1-dev libfontconfig-dev fonts-dejavu-core fonts-symbola fonts-tlwg-purisa
  faketime
  libsecret-1-dev gnome-keyring dbus-daemon
  alsa-utils libasound2-plugins libportaudio2 portaudio19-dev libsndfile1-dev libarchive-dev libssl-dev
  espeak-ng sox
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

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "Installing: ${manquants[*]}"
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
