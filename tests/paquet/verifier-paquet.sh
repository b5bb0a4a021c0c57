#!/usr/bin/env bash
# End-to-end check of the Debian package: built from the install rules,
# checked by lintian, desktop-file-validate, appstreamcli and man, installed
# with apt-get, used by an ordinary user with a fresh HOME (command line, then
# the note on a private X server with the source and build trees out of
# sight, so that everything it finds comes from the installed place), then
# removed, leaving only the user's own data.
#   tests/paquet/verifier-paquet.sh [build-folder [cmake-option...]]
# default: build-paquet; the options go to scripts/package.sh.
# It installs and removes a system package: run it last, on a test machine.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
dossier=${1:-build-paquet}
shift $(($# > 0 ? 1 : 0))
UTILISATEUR=zm-paquet
if [ "$(id -u)" -eq 0 ]; then ROOT=(); else ROOT=(sudo); fi

echec() {
  echo "verifier-paquet: $*" >&2
  exit 1
}

for programme in lintian desktop-file-validate appstreamcli man dpkg-deb apt-get setpriv unshare Xvfb openbox \
  xdotool trayer; do
  command -v "$programme" >/dev/null || echec "$programme is missing (scripts/install-deps.sh installs it)"
done

travail=$(mktemp -d)
installe=0
utilisateur_cree=0
nettoyer() {
  if [ "$installe" -eq 1 ]; then
    "${ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zeltra-memo >/dev/null 2>&1 || true
  fi
  if [ "$utilisateur_cree" -eq 1 ]; then
    # What a failed run left running as the user would keep it from going.
    "${ROOT[@]}" pkill -KILL -u "$UTILISATEUR" 2>/dev/null || true
    "${ROOT[@]}" userdel "$UTILISATEUR" 2>/dev/null || true
  fi
  "${ROOT[@]}" rm -rf "$travail"
}
trap nettoyer EXIT

deb=$(bash "$racine/scripts/package.sh" "$dossier" "$@" | tail -n1)
[ -f "$deb" ] || echec "no package built in $dossier"
echo "paquet : $deb"

# --- The package's contents, as tools of the distribution see them --------

# The tags the package keeps are overridden, each with its reason, in the
# package's own lintian overrides; any other warning fails here.
lintian --fail-on error,warning --display-level '>=warning' "$deb" || echec "lintian reports errors or warnings"

contenu=$travail/contenu
dpkg-deb -x "$deb" "$contenu"
bureau_desktop=$contenu/usr/share/applications/zeltra-memo.desktop
[ -f "$bureau_desktop" ] || echec "no menu entry in the package"
sortie=$(desktop-file-validate "$bureau_desktop" 2>&1) || echec "desktop-file-validate: $sortie"
[ -z "$sortie" ] || echec "desktop-file-validate: $sortie"
grep -qx 'Exec=zeltra-memo run' "$bureau_desktop" || echec "the menu entry does not start zeltra-memo run"

metainfo=("$contenu"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || echec "no AppStream file in the package"
appstreamcli validate --no-net --pedantic "${metainfo[@]}" || echec "appstreamcli validate"

for taille in 16 24 32 48 64 128 256 512; do
  [ -f "$contenu/usr/share/icons/hicolor/${taille}x$taille/apps/zeltra-memo.png" ] \
    || echec "no ${taille}x$taille icon in the hicolor theme"
done

son=$contenu/usr/share/zeltra-memo/sounds/zeltra-memo-alerte.wav
[ -f "$son" ] || echec "no alert sound in the package"
cmp -s "$son" "$racine/share/sounds/zeltra-memo-alerte.wav" || echec "the packaged alert sound differs from share/sounds'"
dpkg-deb -f "$deb" Recommends | grep -q 'sound-theme-freedesktop' || echec "the sound theme is not recommended"

if [ -f "$racine/share/man/zeltra-memo.1" ]; then
  page=$contenu/usr/share/man/man1/zeltra-memo.1.gz
  [ -f "$page" ] || echec "the manual page is not in the package"
  avertissements=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$avertissements" ] || echec "man -l: $avertissements"
else
  echo "verifier-paquet: share/man/zeltra-memo.1 is not written yet: manual page not checked"
fi
if [ -f "$racine/share/completion/zeltra-memo.bash" ]; then
  [ -f "$contenu/usr/share/bash-completion/completions/zeltra-memo" ] \
    || echec "the bash completion is not in the package"
fi

# --- Installed, then used by an ordinary user ------------------------------

# One package, one test user and one dpkg database per machine: a second run
# of the test command at the same time waits here for its turn, within bounds.
verrou=${TMPDIR:-/tmp}/zeltra-memo-verifier-paquet.lock
(umask 000 && : >>"$verrou") 2>/dev/null || true
exec 9>>"$verrou"
flock -w 1200 9 || echec "another package check has held $verrou for 20 minutes"
# Removing a copy the machine's owner installed would not be ours to do.
if dpkg-query -W -f='${Status}' zeltra-memo 2>/dev/null | grep -q "ok installed"; then
  echec "zeltra-memo is already installed here; remove it before running this test"
fi

if ! id "$UTILISATEUR" >/dev/null 2>&1; then
  "${ROOT[@]}" useradd --no-create-home --shell /usr/sbin/nologin "$UTILISATEUR"
  utilisateur_cree=1
fi
maison=$travail/maison
"${ROOT[@]}" install -d -o "$UTILISATEUR" -g "$UTILISATEUR" -m 0700 "$maison"
chmod 0755 "$travail"

# The user's own environment only: nothing of the caller's session leaks in.
en_tant_que() {
  "${ROOT[@]}" setpriv --reuid="$UTILISATEUR" --regid="$UTILISATEUR" --init-groups \
    env -i HOME="$maison" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

# Recommends left out: the test machine may have no network, and what they
# bring (PortAudio, xdg-open...) is optional to the program.
debut=$(date +%s%N)
"${ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
  >"$travail/apt.log" 2>&1 || { cat "$travail/apt.log" >&2; echec "apt-get install"; }
installe=1
version=$(cd / && en_tant_que zeltra-memo version)
fin=$(date +%s%N)
attendu="Zeltra Memo $(dpkg-deb -f "$deb" Version)"
[ "$version" = "$attendu" ] || echec "zeltra-memo version gave '$version', not '$attendu'"
[ "$(command -v zeltra-memo)" = /usr/bin/zeltra-memo ] || echec "zeltra-memo is not the installed /usr/bin/zeltra-memo"

ligne=$(cd / && en_tant_que zeltra-memo note acheter du pain)
# The command line speaks the session's language: English under C.
[[ $ligne =~ ^[^\ ]+\ \ memo\ \ scheduled\ \ no\ time\ \ acheter\ du\ pain$ ]] || echec "note: '$ligne'"
liste=$(cd / && en_tant_que zeltra-memo liste)
grep -q ' acheter du pain$' <<<"$liste" || echec "liste: '$liste'"
"${ROOT[@]}" test -f "$maison/.local/share/zeltra-memo/pinola.sqlite3" || echec "no store in the user's data directory"
# The manual and the completion, from their installed places.
if [ -f "$racine/share/man/zeltra-memo.1" ]; then
  (cd / && en_tant_que man -P cat zeltra-memo) | grep -q 'zeltra-memo' || echec "man zeltra-memo shows no page"
fi
if [ -f "$racine/share/completion/zeltra-memo.bash" ]; then
  # bash-completion loads the file by the command's name on first Tab.
  (cd / && en_tant_que bash -c '. /usr/share/bash-completion/completions/zeltra-memo && complete -p zeltra-memo') \
    >/dev/null || echec "the installed bash completion declares nothing for zeltra-memo"
fi

# The note, with a notification area to show the tray icon and an AI provider
# whose key is read at start, which loads the services module.
"${ROOT[@]}" install -d -o "$UTILISATEUR" -g "$UTILISATEUR" -m 0700 "$maison/.config/zeltra-memo"
printf '{"ai": {"provider": "anthropic"}, "onboarding_fait": true}\n' \
  | "${ROOT[@]}" install -o "$UTILISATEUR" -g "$UTILISATEUR" -m 0600 /dev/stdin "$maison/.config/zeltra-memo/config.json"
install -m 0755 "$racine/tests/ui/avec-x.sh" "$ici/bureau-installe.sh" "$travail/"
# The source and build trees hidden under an empty folder for the note's
# whole life: the icons, message files and modules they hold cannot stand in
# for missing installed ones.
caches=("$racine")
dossier_absolu=$(cd "$racine" && realpath -m "$dossier")
[[ $dossier_absolu == "$racine"/* ]] || caches+=("$dossier_absolu")
# Bounded: a process that never ends fails the check instead of holding it.
"${ROOT[@]}" timeout -k 10 300 unshare --mount --propagation private sh -c '
  while [ "$1" != -- ]; do mount -t tmpfs -o size=64k,mode=0755 zeltra-cache "$1" || exit 1; shift; done
  shift && cd / && exec "$@"' sh "${caches[@]}" -- \
  setpriv --reuid="$UTILISATEUR" --regid="$UTILISATEUR" --init-groups \
  env -i HOME="$maison" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  "$travail/avec-x.sh" "$travail/bureau-installe.sh" || echec "the installed note"

# --- Removed: nothing of it left but the user's data ------------------------

dpkg -L zeltra-memo >"$travail/fichiers"
taille_installee=$(dpkg-query -W -f='${Installed-Size}' zeltra-memo)
"${ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zeltra-memo >"$travail/apt.log" 2>&1 \
  || { cat "$travail/apt.log" >&2; echec "apt-get purge"; }
installe=0
restes=()
while IFS= read -r chemin; do
  [ -e "$chemin" ] || continue
  # A folder another package also holds (/usr/share/doc...) stays with it.
  if [ -d "$chemin" ] && dpkg-query -S "$chemin" >/dev/null 2>&1; then
    continue
  fi
  restes+=("$chemin")
done <"$travail/fichiers"
[ ${#restes[@]} -eq 0 ] || echec "left after removal: ${restes[*]}"
"${ROOT[@]}" test -f "$maison/.local/share/zeltra-memo/pinola.sqlite3" || echec "the user's store went with the package"
"${ROOT[@]}" test -f "$maison/.config/zeltra-memo/config.json" || echec "the user's configuration went with the package"

echo "taille du paquet : $(stat -c %s "$deb") octets"
echo "taille installée : $taille_installee Kio"
echo "apt-get install jusqu'à zeltra-memo version : $(((fin - debut) / 1000000)) ms"
echo "verifier-paquet: OK"
