#!/usr/bin/env bash
# `topband export` from a shell: a Cabrillo file from a log edited by hand (a one-digit hour),
# its QSO lines in time order and the contact before the contest period counted; the working
# folder's own files refused as the output in any spelling; a record without a call refused;
# the same without an own section (nothing written, non-zero exit), and the files a missing
# log or preferences file leaves unwritten.
set -euo pipefail
topband=$1
source "$(dirname "$0")/scratch_home.sh"
mkdir -p "$scratch/work" "$scratch/empty" "$scratch/other"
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

# The 0705 contact comes first, and is before the contest period: written, counted and said.
"$topband" --workdir . export cabrillo sorted.log >/dev/null 2>notes.txt || fail "export cabrillo failed: $(cat notes.txt)"
[ "$(grep -c '^QSO:' sorted.log)" = 2 ] || fail "not every contact was written: $(cat -A sorted.log)"
grep -m1 '^QSO:' sorted.log | grep -qF ' G3XYZ ' || fail "the QSO lines are not in time order: $(cat -A sorted.log)"
grep -qF '1 contact is outside the contest period (2024-12-06 2200Z to 2024-12-08 1559Z)' notes.txt ||
    fail "the contact outside the contest period was not told: $(cat notes.txt)"

# The working folder's own files are never the output, however the path spells them; another
# folder's Log.txt is.
cp Log.txt "$scratch/log.before"
for out in LOG.TXT ./log.txt "$PWD/Log.txt" ../work/160PREF.TXT cw.txt; do
    for kind in cabrillo adif; do
        if "$topband" --workdir . export "$kind" "$out" >/dev/null 2>errors.txt; then fail "export $kind wrote $out"; fi
        grep -qF "$out is one of the files Topband keeps in its working folder" errors.txt ||
            fail "export $kind $out was refused without saying why: $(cat errors.txt)"
    done
done
cmp -s Log.txt "$scratch/log.before" || fail "an export changed the log: $(cat -A Log.txt)"
[ -z "$(find . -maxdepth 1 -iname cw.txt)" ] || fail "an export made CW.txt"
"$topband" --workdir . export cabrillo ../other/Log.txt >/dev/null || fail "another folder's Log.txt was refused"
grep -qxF "$qso" ../other/Log.txt || fail "another folder's Log.txt does not hold the export: $(cat -A ../other/Log.txt)"

# A record without a call: nothing written, the record named.
printf '"","599","CT","599","USA","2024/12/07","01:00:00"\r\n' >>Log.txt
for kind in cabrillo adif; do
    if "$topband" --workdir . export "$kind" nocall.out >/dev/null 2>errors.txt; then fail "export $kind wrote a record without a call"; fi
    grep -qi "record 3.*the call is empty" errors.txt || fail "export $kind did not name record 3: $(cat errors.txt)"
done
[ ! -e nocall.out ] || fail "a file was written with a record without a call"
cp "$scratch/log.before" Log.txt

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
