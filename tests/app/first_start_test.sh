#!/usr/bin/env bash
# The program itself in an empty folder: it seeds the folder, runs the whole start-up with
# each window confirmed, writes its preferences and per-user files, and shows every window.
set -euo pipefail
topband=$1
source "$(dirname "$0")/scratch_home.sh"
mkdir -p "$scratch/work"

"$topband" --version | grep -qx "topband [0-9.]*"
# The help is read whole first: grep -q ends at its match, and the rest of a help text longer than
# one write would then meet a closed pipe.
help=$("$topband" --help)
grep -q -- "--workdir DIR" <<<"$help"
if "$topband" --no-such-option 2>/dev/null; then echo "a bad option was accepted"; exit 1; fi

# The menu's working folder: made under the documents folder, and the same log as a start in it.
if "$topband" --workdir "$scratch/work" --documents-workdir lookup W1AW 2>/dev/null; then
    fail "--workdir and --documents-workdir were taken together"
fi
menu_work="$HOME/Documents/Topband"
"$topband" --documents-workdir lookup W1AW >/dev/null || fail "--documents-workdir lookup failed"
[ -d "$menu_work" ] || fail "--documents-workdir made no folder"
printf '"W1AW","599","CT","599","USA","2026/12/05","22:01:07"\r\n' >"$menu_work/Log.txt"
"$topband" --documents-workdir lookup W1AW | grep -q $'\tDUPE$' || fail "--documents-workdir does not read its log"
(cd "$menu_work" && "$topband" lookup W1AW) | grep -q $'\tDUPE$' || fail "a start in the menu's folder reads another log"

timeout 60 "$topband" --workdir "$scratch/work" --screenshot "$scratch/shots"

[ -s "$scratch/work/arrlpre2.txt" ] || fail "the prefix file was not copied into the working folder"
[ -f "$scratch/work/160pref.txt" ] || fail "160pref.txt was not created"
[ "$(sed -n 7p "$scratch/work/160pref.txt")" = $'100\r' ] || fail "160pref.txt does not hold the neutral form size"
[ ! -e "$scratch/work/Log.txt" ] || fail "Log.txt was created without a contact"
shared="$HOME/Documents/KELVO Software/Shared/SharedUserPreferences.xml"
[ "$(head -c 41 "$shared")" = '<?xml version="1.0" encoding="UTF-8" ?>'$'\r' ] || fail "shared preferences missing"
[ -d "$HOME/Documents/KELVO Software/Velmor/BACKUP" ] || fail "the backup folder was not made"
[ ! -e "$HOME/My Documents" ] || fail "a My Documents folder was made"
ls "$scratch/shots" | grep -q "Amateur-Station-I-D" || fail "no picture of the station window"
ls "$scratch/shots" | grep -q "Open-existing-log" || fail "no picture of the log question"
ls "$scratch/shots" | grep -q "Form1" || fail "no picture of the main window"
echo "first start works"
