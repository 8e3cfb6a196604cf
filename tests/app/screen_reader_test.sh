#!/usr/bin/env bash
# A screen reader's view of the real program: its own D-Bus session, accessibility bus and X
# server, the program with Qt's AT-SPI bridge on, read through pyatspi as Orca reads it.
set -euo pipefail
topband=$1
source "$(dirname "$0")/scratch_home.sh"
mkdir -p "$scratch/work"
# Debian's python, which has pyatspi, whatever python comes first on the path.
timeout -k 5 50 /usr/bin/python3 "$(dirname "$0")/screen_reader_check.py" "$topband" "$scratch/work"
