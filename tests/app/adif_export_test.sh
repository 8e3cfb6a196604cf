#!/usr/bin/env bash
# `topband export adif` read back by an ADIF parser that is not Topband's (adif-parser-ts, from
# tests/adif-reader, which scripts/test.sh installs with npm ci): every record's call, date,
# time, band, mode, DXCC and state, the power typed as "100W" and a comment with an accent.
# A damaged DXCC table writes nothing.
set -euo pipefail
topband=$1
source_dir=$2
installed=$3
reader=$source_dir/tests/adif-reader
source "$(dirname "$0")/scratch_home.sh"
command -v node >/dev/null || fail "node is missing; scripts/test.sh installs it"
[ -d "$reader/node_modules/adif-parser-ts" ] || fail "adif-parser-ts is missing; run npm ci in $reader (scripts/test.sh does)"

mkdir -p "$scratch/work"
cd "$scratch/work"
printf '"W1XYZ"\r\n"EMA"\r\n0\r\n"USA"\r\n71.25\r\n42.5\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n' >160pref.txt
# Among them: a one-digit hour after an edit, Alaska, and the USA in section AK (no state of 291).
cp "$source_dir/tests/reports/adif/Log.txt" Log.txt
cp "$installed/ADIFCnt.txt" ADIFCnt.txt

"$topband" --workdir . export adif --power 100W --comment "Café on 160 m" out.adi >/dev/null 2>errors.txt ||
    fail "export adif failed: $(cat errors.txt)"
tab=$'\t'
cat >expected.tsv <<TSV
call${tab}qso_date${tab}time_on${tab}band${tab}mode${tab}dxcc${tab}state${tab}tx_pwr${tab}comment${tab}rst_sent${tab}rst_rcvd
K1ABC${tab}20241206${tab}2201${tab}160M${tab}CW${tab}291${tab}MA${tab}100${tab}Cafe on 160 m${tab}599${tab}599
G3XYZ${tab}20241206${tab}2203${tab}160M${tab}CW${tab}223${tab}${tab}100${tab}Cafe on 160 m${tab}599${tab}579
KL7AA${tab}20241206${tab}0705${tab}160M${tab}CW${tab}6${tab}AK${tab}100${tab}Cafe on 160 m${tab}599${tab}599
W1AW${tab}20241207${tab}0000${tab}160M${tab}CW${tab}291${tab}${tab}100${tab}Cafe on 160 m${tab}599${tab}599
KH6XX${tab}20241207${tab}0115${tab}160M${tab}CW${tab}110${tab}HI${tab}100${tab}Cafe on 160 m${tab}599${tab}589
W6XYZ${tab}20241207${tab}0116${tab}160M${tab}CW${tab}291${tab}${tab}100${tab}Cafe on 160 m${tab}599${tab}599
VE3ABC${tab}20241207${tab}0230${tab}160M${tab}CW${tab}1${tab}${tab}100${tab}Cafe on 160 m${tab}599${tab}599
n5xx${tab}20241207${tab}0300${tab}160M${tab}CW${tab}291${tab}TX${tab}100${tab}Cafe on 160 m${tab}599${tab}599
4U1UN${tab}20241207${tab}0400${tab}160M${tab}CW${tab}${tab}${tab}100${tab}Cafe on 160 m${tab}599${tab}599
KP4AA${tab}20241207${tab}0500${tab}160M${tab}CW${tab}202${tab}${tab}100${tab}Cafe on 160 m${tab}599${tab}599
JA1ABC${tab}20241207${tab}0645${tab}160M${tab}CW${tab}339${tab}${tab}100${tab}Cafe on 160 m${tab}559${tab}599
TSV
node "$reader/read_adif.js" out.adi expected.tsv || fail "the exported file does not read back as expected"

# A damaged table in the working folder: a message naming its line, a non-zero exit, no file.
printf '"USA",291\r\n"England"\r\n' >ADIFCnt.txt
if "$topband" --workdir . export adif damaged.adi >/dev/null 2>errors.txt; then fail "a damaged table was taken"; fi
grep -qF "ADIFCnt.txt: line 2" errors.txt || fail "the refusal does not name the line: $(cat errors.txt)"
[ ! -e damaged.adi ] || fail "a file was written from a damaged table"
echo "adif export read back: ok"
