#!/usr/bin/env bash
# Makes the spoken announcements of voice navigation, data/*.wav, with the espeak-ng speech
# synthesiser (Debian package espeak-ng, GPL-3.0-or-later; the sound it makes from our words is
# ours to ship) and sox (trims the silence around each word, sets loudness and format). The
# program plays these files and synthesises nothing itself. Run it again after changing a word;
# the files it writes are committed under data/.
#
#   tools/make_announcements.sh [OUTPUT_FOLDER]     (default: data/ of this source tree)
#
# Each file is mono 16-bit PCM at 22050 Hz, US English voice at 150 words a minute.
set -euo pipefail

out=${1:-$(cd "$(dirname "$0")/.." && pwd)/data}

missing=()
command -v espeak-ng >/dev/null || missing+=(espeak-ng)
command -v sox >/dev/null || missing+=(sox)
if ((${#missing[@]})); then
  sudo=$([ "$(id -u)" = 0 ] || echo sudo)
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

declare -A words=(
  [Call]="Call"
  [RstRcvd]="Report received"
  [RstSnt]="Report sent"
  [Section]="Section"
  [Country]="Country"
  [Dupe]="Duplicate"
  [NavEn]="Voice navigation enabled"
  [NavDis]="Voice navigation disabled"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"
for name in "${!words[@]}"; do
  espeak-ng -v en-us -s 150 -w "$scratch/$name.wav" "${words[$name]}"
  # Silence off both ends, a short margin back, peaks at -1 dB; no dither, so that a run
  # repeats the same bytes.
  sox -D "$scratch/$name.wav" -b 16 -e signed-integer -c 1 -r 22050 "$out/$name.wav" \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse pad 0.03 0.05 norm -1
  echo "$out/$name.wav: ${words[$name]}"
done
