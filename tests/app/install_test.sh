#!/usr/bin/env bash
# The installation: `cmake --install` into an empty root puts the program, every data file, the
# menu entry, the icon, the manual, the copyright notes and the Debian changelog where a desktop
# and dpkg look for them, and the installed program, started in an empty folder, finds its data
# beside itself.
set -euo pipefail
cmake=$1
build=$2
data=$3
source "$(dirname "$0")/scratch_home.sh"
prefix=$scratch/root/usr

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr >"$scratch/install.txt" ||
    fail "cmake --install failed: $(cat "$scratch/install.txt")"

[ -x "$prefix/bin/topband" ] || fail "bin/topband is missing"
for file in "$data"/*; do
    cmp -s "$file" "$prefix/share/topband/$(basename "$file")" || fail "share/topband lacks $(basename "$file")"
done

entry=$prefix/share/applications/topband.desktop
[ -f "$entry" ] || fail "the menu entry is missing"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" >"$scratch/validate.txt" 2>&1 || fail "the menu entry is invalid: $(cat "$scratch/validate.txt")"
fi
grep -qx "Exec=topband --documents-workdir" "$entry" || fail "the menu entry does not start in the documents folder"
grep -qx "Icon=topband" "$entry" || fail "the menu entry names no icon"
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/topband.svg" || fail "the icon is missing"
[ -f "$prefix/share/doc/topband/copyright" ] || fail "the copyright notes are missing"
changelog=$prefix/share/doc/topband/changelog.Debian.gz
gzip -t "$changelog" 2>/dev/null || fail "the Debian changelog is missing or damaged"
zcat "$changelog" | head -1 | grep -q '^topband ([0-9.]*-[0-9]*) ' || fail "the Debian changelog names no version"

page=$prefix/share/man/man1/topband.1.gz
gzip -t "$page" || fail "the manual is missing or damaged"
if zgrep -q '@[A-Z_]*@' "$page"; then fail "the manual keeps a placeholder"; fi
zgrep -q '^\.TH TOPBAND 1 .*"Topband [0-9.]*"' "$page" || fail "the manual's title names no version"
if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$scratch/page.txt" 2>"$scratch/warnings.txt"
    [ ! -s "$scratch/warnings.txt" ] || fail "the manual renders with warnings: $(cat "$scratch/warnings.txt")"
    grep -q -- "--documents-workdir" "$scratch/page.txt" || fail "the manual does not render its options"
fi

# The installed program in an empty folder, on the installed data alone.
mkdir -p "$scratch/empty"
cd "$scratch/empty"
"$prefix/bin/topband" --version | grep -qx "topband [0-9.]*" || fail "the installed topband --version failed"
out=$("$prefix/bin/topband" lookup W1AW) || fail "the installed topband lookup failed"
[ "$(printf '%s\n' "$out" | cut -f1-3)" = "$(printf 'W1AW\tUSA\tNA')" ] || fail "lookup W1AW printed: $out"
[ -z "$(ls -A)" ] || fail "lookup wrote into the working folder"
mv "$prefix/share/topband" "$prefix/share/topband-moved"
if "$prefix/bin/topband" lookup W1AW >/dev/null 2>&1; then fail "lookup answered without the installed data"; fi
echo "the installation works"
