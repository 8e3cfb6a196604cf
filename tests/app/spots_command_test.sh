#!/usr/bin/env bash
# `topband spots`: the recorded cluster traffic on standard input and from a loopback cluster
# gives exactly the stored spots with their MHz, countries and labels, and the own-call alert;
# a refused cluster and wrong words are errors.
set -euo pipefail
topband=$1
fixtures=$2
source "$(dirname "$0")/scratch_home.sh"
mkdir -p "$scratch/work"
cd "$scratch/work"
# The own call is spotted in the recording.
printf '"ON7PQ"\r\n"DX"\r\n0\r\n"Belgium"\r\n-4.5\r\n50.8\r\n100\r\n192\r\n8421504\r\n0\r\n0\r\n' >160pref.txt
# As a cluster sends it: CR LF line ends.
cat "$fixtures"/banner_dxspider_2018.txt "$fixtures"/tlf_test_wwv_lines.txt "$fixtures"/dxclparser_test_lines.txt \
    "$fixtures"/pydxs_test_lines.txt "$fixtures"/pyhamtools_test_lines.txt "$fixtures"/constructed_negative_lines.txt |
    sed 's/$/\r/' >traffic.txt
cat >expected.txt <<'LINES'
SPOTTED	de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z
ON7PQ	1.8165	Belgium	ON7
OH5Z	3.78	Finland	OH5
W0BH	14.0361	USA	W0
CX2DAJ	21.0754	Uruguay	CX2
3B9FR	14.025	Rodriguez Island	3B9
DL2ASG	3.5276	Fed. Rep. of Germany	DL2
HB9AOF	14.076	Switzerland	HB9
RK6BP	7.115	European Russia	RK6
ON1708M	14.0081	Belgium	ON1708
N6O	14.0404	USA	N6
F2GL	14.0308	France	F2
G4FYF	14.0151	England	G4
XE1TNC	14.0223	Mexico	XE1
HC2AO	21.0048	Ecuador	HC2
DL7VTX/B	10368.887	Fed. Rep. of Germany	B
C0NTEST	144		C0
EA5/ON4CAU	50.099	Spain	EA5
UR8EW/QRP	14.17	Ukraine	QRP
DK0HY	14.205	Fed. Rep. of Germany	DK0
LINES

"$topband" --workdir . spots --stdin <traffic.txt >stdin.txt || fail "spots --stdin failed"
diff expected.txt stdin.txt || fail "spots --stdin printed other lines"

# A TNC ends its lines with CR alone, and the input may end without a line end: both spots count.
printf '%s\r%s' "DX de K1TTT:      1825.0  N1NEW        CW                             2201Z" \
    "DX de W3LPL:      1831.5  VE3XYZ       CW                             2202Z" |
    "$topband" --workdir . spots --stdin >last.txt || fail "spots --stdin failed on CR line ends"
[ "$(cut -f1 last.txt | tr '\n' ' ')" = "N1NEW VE3XYZ " ] || fail "spots --stdin printed: $(cat last.txt)"

# A loopback cluster: a log-in prompt without a line end, then the traffic in small pieces, then
# it closes, which ends the command.
python3 - traffic.txt login.txt >port.txt <<'SERVER' &
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
client, _ = server.accept()
client.settimeout(10)
client.sendall(b"Hello\r\nlogin: ")
login = b""
while not login.endswith(b"\r\n"):
    login += client.recv(100)
open(sys.argv[2], "wb").write(login)
traffic = open(sys.argv[1], "rb").read()
for start in range(0, len(traffic), 37):
    client.sendall(traffic[start:start + 37])
    time.sleep(0.001)
client.close()
SERVER
server=$!
for _ in $(seq 100); do [ -s port.txt ] && break; sleep 0.05; done
port=$(cat port.txt)
timeout 20 "$topband" --workdir . spots --telnet "127.0.0.1:$port" --login w1xyz >telnet.txt 2>telnet-errors.txt ||
    fail "spots --telnet failed: $(cat telnet-errors.txt)"
wait "$server" || fail "the loopback cluster failed"
[ "$(cat login.txt)" = $'w1xyz\r' ] || fail "the log-in sent was: $(cat -A login.txt)"
diff expected.txt telnet.txt || fail "spots --telnet printed other lines than --stdin"

# Nobody listens: the error text and exit code 1.
set +e
"$topband" --workdir . spots --telnet "127.0.0.1:$port" >/dev/null 2>errors.txt
code=$?
set -e
[ "$code" = 1 ] || fail "a refused connection exited with $code"
grep -qF "ERROR: Connection is forcefully rejected." errors.txt || fail "no refusal text in: $(cat errors.txt)"

for words in "spots" "spots --stdin --telnet 127.0.0.1:7300" "spots --telnet 127.0.0.1" "spots --telnet :7300" \
    "spots --stdin --seconds 0" "spots --stdin --login"; do
    set +e
    # shellcheck disable=SC2086
    "$topband" $words </dev/null >/dev/null 2>&1
    code=$?
    set -e
    [ "$code" = 2 ] || fail "\"$words\" exited with $code, not 2"
done
help=$("$topband" --help)  # read whole: grep -q ends at its match, before a long help is written
grep -qF "spots --telnet HOST:PORT" <<<"$help" || fail "the help does not name the spots command"
