#!/usr/bin/env bash
# `topband key --winkeyer` against the keyer emulator on a pty: the keyer is opened, the settings
# of WK.txt go first in the setup window's order, only what the keyer keys is sent (no control
# byte becomes a command), and a keyer that does not answer is an error.
set -euo pipefail
topband=$1
emulator=$2
source "$(dirname "$0")/scratch_home.sh"

# Starts the emulator with its input on a pipe held open here; it prints its pty's name first
# and, once the pipe closes, what it keyed and the commands it received.
start_emulator() {
    mkfifo "$scratch/control"
    "$emulator" "$@" <"$scratch/control" >"$scratch/keyer.txt" &
    emulator_pid=$!
    exec 3>"$scratch/control"
    for _ in $(seq 200); do [ -s "$scratch/keyer.txt" ] && break; sleep 0.05; done
    device=$(head -n1 "$scratch/keyer.txt")
    [ -n "$device" ] || fail "the emulator gave no device"
}
stop_emulator() {
    exec 3>&-
    wait "$emulator_pid"
    rm "$scratch/control"
}

# Six lines: the pin configuration and mode keep Tone and Iambic B. Ratio 32 is below what the
# keyer takes and goes as 33.
data="$HOME/Documents/KELVO Software/Velmor"
mkdir -p "$data"
printf '0\r\n"30"\r\n"50"\r\n"0"\r\n"0"\r\n"32"\r\n' >"$data/WK.txt"

start_emulator --speedup 4
"$topband" key --winkeyer "$device" --wpm 40 $'CQ\r\x19K\tX' 2>"$scratch/errors.txt" ||
    fail "keying failed: $(cat "$scratch/errors.txt")"
stop_emulator
expected='keyed: CQKX
command: 00 04 55
command: 00 02
command: 02 28
command: 03 32
command: 04 00 00
command: 17 21
command: 09 06
command: 0E 00
command: 0A
command: 00 03'
# Without the status requests, which depend on how long the keying takes.
got=$(tail -n +2 "$scratch/keyer.txt" | grep -vx 'command: 15')
[ "$got" = "$expected" ] || fail "the keyer received:
$(cat "$scratch/keyer.txt")"

start_emulator --silent
status=0
"$topband" key --winkeyer "$device" E 2>"$scratch/errors.txt" || status=$?
stop_emulator
[ "$status" = 1 ] || fail "a silent keyer gave exit status $status"
grep -qx "topband key: no WinKeyer answers on $device (No Echo Response)" "$scratch/errors.txt" ||
    fail "a silent keyer was reported as: $(cat "$scratch/errors.txt")"
echo "the WinKeyer key command works"
