#!/usr/bin/env bash
# The tray tests' executor: the private X server of tests/ui/avec-x.sh, with
# the tools those tests drive. The tests start and stop the notification area
# (trayer) themselves.
set -uo pipefail
for programme in xdotool trayer; do
  if ! command -v "$programme" >/dev/null; then
    echo "avec-zone-notification.sh: $programme is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
# No session bus: Qt uses the XEmbed tray protocol, which trayer speaks.
unset DBUS_SESSION_BUS_ADDRESS
exec "$(dirname "$0")/../../ui/avec-x.sh" "$@"
