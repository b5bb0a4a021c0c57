#!/usr/bin/env bash
# The Debian packages of the Windows build: the mingw-w64 compilers, wine to
# run what they make, NSIS for the installer, and Debian's source archive,
# from which the libraries and Qt are built for Windows. Idempotent.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

# Source packages come from the same archive as the binary ones.
sources=/etc/apt/sources.list.d/zeltra-memo-sources.sources
maj=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  "${SUDO[@]}" tee "$sources" >/dev/null <<'FIN'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
FIN
  maj=1
fi

PAQUETS=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 nsis dpkg-dev cmake ninja-build ccache pkg-config
  qt6-base-dev-tools qt6-base-dev xvfb openbox xdotool x11-utils fonts-dejavu-core
)
manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done
if [ ${#manquants[@]} -ne 0 ] || [ "$maj" = 1 ]; then
  "${SUDO[@]}" apt-get update -qq
fi
if [ ${#manquants[@]} -ne 0 ]; then
  echo "Installing: ${manquants[*]}"
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
