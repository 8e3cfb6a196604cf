#!/usr/bin/env bash
# Runs a test program as a screen reader's user runs the program: a private D-Bus session with
# the accessibility bus, an X server of its own, and Qt's AT-SPI bridge on. Usage:
#   with_accessibility_bus.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
if [ -z "${TOPBAND_ACCESSIBILITY_SESSION:-}" ]; then
  # The session bus and the accessibility bus it starts end with dbus-run-session.
  TOPBAND_ACCESSIBILITY_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
# Qt joins the accessibility bus only when it is already running: asking for its address starts it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
exec {display}<> <(:)
Xvfb -displayfd "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
read -r -t 15 number <&"$display" || { echo "the X server did not start"; exit 1; }
DISPLAY=:$number QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
