#!/usr/bin/env bash
# `topband export` from a shell: a Cabrillo file from a log edited by hand (a one-digit hour),
# the same without an own section (nothing written, non-zero exit), and the files a missing
# log or preferences file leaves unwritten.
set -euo pipefail
topband=$1
source "$(dirname "$0")/scratch_home.sh"
mkdir -p "$scratch/work" "$scratch/empty"
prefs() { printf '"W1XYZ"\r\n"%s"\r\n0\r\n"USA"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n' "$1"; }

cd "$scratch/work"
prefs EMA >160pref.txt
printf '"K1ABC","599","ENY","599","USA","2024/12/06","22:01:37"\r\n"G3XYZ","579","","599","England","2024/12/06","7:05:00"\r\n' >Log.txt

"$topband" --workdir . export cabrillo --format 2 --power high out2.log >/dev/null || fail "export cabrillo --format 2 failed"
qso=$(printf 'QSO:  1800 CW 2024-12-06 0705 W1XYZ         599 EMA    G3XYZ         579 \r')
grep -qxF "$qso" out2.log || fail "no zero-padded 0705 QSO line in: $(cat -A out2.log)"
grep -qx $'CATEGORY: SINGLE-OP 160M HIGH\r' out2.log || fail "the 2.0 category line is wrong: $(cat -A out2.log)"
"$topband" --workdir . export cabrillo --multi --assisted --operators "W1XYZ K1ABC" out3.log >/dev/null ||
    fail "export cabrillo failed"
for line in 'START-OF-LOG: 3.0' 'CATEGORY-OPERATOR: MULTI-OP' 'CATEGORY-ASSISTED: ASSISTED' 'CATEGORY-TRANSMITTER: ONE' \
    'OPERATORS: W1XYZ K1ABC' 'END-OF-LOG:'; do
    grep -qxF "$line"$'\r' out3.log || fail "no \"$line\" in the 3.0 file: $(cat -A out3.log)"
done
grep -qxF "$qso" out3.log || fail "the 3.0 file's QSO lines differ from the 2.0 file's"

# No own section: a message, a non-zero exit and no file.
prefs "" >160pref.txt
if "$topband" --workdir . export cabrillo none.log >/dev/null 2>errors.txt; then fail "a log without own section was written"; fi
[ ! -e none.log ] || fail "a file was left without an own section"
grep -qi "section" errors.txt || fail "the error does not name the section: $(cat errors.txt)"

# A folder without log or preferences: nothing is written, for either kind.
cd "$scratch/empty"
for kind in cabrillo adif; do
    if "$topband" --workdir . export "$kind" out 2>errors.txt; then fail "export $kind wrote from an empty folder"; fi
    grep -q "160pref.txt" errors.txt || fail "export $kind did not name the missing preferences file: $(cat errors.txt)"
done
prefs EMA >160pref.txt
if "$topband" --workdir . export adif out 2>errors.txt; then fail "export adif wrote without a log"; fi
grep -q "Log.txt" errors.txt || fail "export adif did not name the missing log: $(cat errors.txt)"
[ -z "$(ls -A | grep -v -e 160pref.txt -e errors.txt)" ] || fail "files were left in the empty folder: $(ls -A)"

# Words that make no sense are refused before anything is read.
for words in "export" "export pdf out" "export cabrillo" "export cabrillo --power MEDIUM out" "export adif --format 2 out"; do
    # shellcheck disable=SC2086
    if "$topband" --workdir . $words 2>/dev/null; then fail "\"$words\" was taken"; fi
done
echo "export commands: ok"
