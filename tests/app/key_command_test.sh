#!/usr/bin/env bash
# `topband key` and `topband --list-ports` from a shell: the port numbers come from the real
# settings store, and a device that is no serial port, or has no modem lines, is refused with
# its reason before anything is keyed.
set -euo pipefail
topband=$1
source "$(dirname "$0")/scratch_home.sh"

mkdir -p "$XDG_CONFIG_HOME"
printf '[Settings]\nComPort3=/dev/ttyUSB97\n' >"$XDG_CONFIG_HOME/KELVO_Software.ini"
out=$("$topband" --list-ports) || fail "--list-ports failed"
grep -qx 'COM3 = /dev/ttyUSB97 (not present)' <<<"$out" || fail "--list-ports printed: $out"

if "$topband" key --port-device /dev/null E 2>"$scratch/errors.txt"; then fail "/dev/null was keyed"; fi
grep -qx 'topband key: /dev/null: not a serial device' "$scratch/errors.txt" ||
    fail "/dev/null was refused with: $(cat "$scratch/errors.txt")"

# A new pseudo-terminal opens, but has no DTR to key.
if "$topband" key --port-device /dev/ptmx --wpm 40 E 2>"$scratch/errors.txt"; then fail "a pty was keyed"; fi
grep -qx 'topband key: /dev/ptmx: Inappropriate ioctl for device' "$scratch/errors.txt" ||
    fail "the pty was refused with: $(cat "$scratch/errors.txt")"

status=0
"$topband" key --port-device /dev/null --wpm 0 E 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a speed of 0 gave exit status $status"
echo "key commands work"
