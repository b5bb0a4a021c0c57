#!/bin/sh
# Runs a test program against a session bus of its own, with or without a
# real keyring daemon, under a home directory of its own: no test reaches
# the keyring or the files of the person running it.
#
#   bus-prive.sh MODE PROGRAM [ARGUMENT...]
#
#   coffre        gnome-keyring-daemon started and its login keyring unlocked
#   coffre-ecran  the same with a virtual screen, where the keyring's prompts
#                 can open and wait for an answer, as on a desktop
#   coffre-ferme  gnome-keyring-daemon started without unlocking anything
#   sans-service  the bus alone; the keyring daemon stays startable on demand
#   sans-bus      no session bus at all
#
# The program finds MODE in ZM_TEST_BUS.
set -eu

mode=$1
shift
racine=$(mktemp -d "${TMPDIR:-/tmp}/zm-bus-XXXXXX")
ecran=
nettoyer() {
  if [ -n "$ecran" ]; then kill "$ecran" 2>/dev/null || true; fi
  rm -rf "$racine"
}
trap nettoyer EXIT
trap 'exit 1' INT TERM

export HOME="$racine/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_STATE_HOME="$HOME/.local/state" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$racine/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No prompt may reach a real screen.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
export ZM_TEST_BUS="$mode"

if [ "$mode" = coffre-ecran ]; then
  # The server picks a free display number and writes it once ready.
  Xvfb -displayfd 3 -nolisten tcp 3>"$racine/ecran" 2>/dev/null &
  ecran=$!
  essais=0
  while [ ! -s "$racine/ecran" ]; do
    essais=$((essais + 1))
    if [ "$essais" -gt 100 ] || ! kill -0 "$ecran" 2>/dev/null; then
      echo "bus-prive.sh: Xvfb n'a pas démarré" >&2
      exit 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(cat "$racine/ecran")"
fi

# The daemon detaches and ends with the bus; what it prints concerns
# components not started here.
lancer='
  case "$1" in
    coffre | coffre-ecran)
      printf "%s" "mot-de-passe-du-test" | gnome-keyring-daemon --daemonize --unlock --components=secrets >/dev/null ;;
    coffre-ferme)
      gnome-keyring-daemon --daemonize --components=secrets </dev/null >/dev/null ;;
  esac
  shift
  "$@"
'

statut=0
case "$mode" in
  coffre | coffre-ecran | coffre-ferme | sans-service)
    dbus-run-session -- sh -c "$lancer" sh "$mode" "$@" || statut=$?
    ;;
  sans-bus)
    # An address where no bus listens, so that nothing falls back on the
    # machine's own bus.
    DBUS_SESSION_BUS_ADDRESS="unix:path=$racine/aucun-bus" "$@" || statut=$?
    ;;
  *)
    echo "bus-prive.sh: mode inconnu : $mode" >&2
    statut=2
    ;;
esac
exit "$statut"
