#!/usr/bin/env bash
# Checks that the source folders include only downward, naming the file and line of every include
# that runs up (or sideways between subsystems):
#   app/                                    main() and the screenshot tour
#   mainwin/  commands/  tools/             the main window; the shell commands; the converters
#   cw/  spots/  reports/  voice/  auxwin/  one folder per subsystem, none including another
#   window/  state/                         the base of every window; the aggregate state
#   core/                                   the log and everything counted from it, headless
#   platform/                               the outside services
# The one exception by design: state/app_state.h takes each subsystem's part of the state.
# tests/, bench/ and fuzz/ stand above everything.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([platform]=0 [core]=1 [window]=2 [state]=2 [cw]=3 [spots]=3 [reports]=3 [voice]=3 [auxwin]=3
  [mainwin]=4 [commands]=4 [tools]=4 [app]=5)
allowed=" state/app_state.h:cw/cw_state.h state/app_state.h:spots/spot_state.h state/app_state.h:mainwin/entry_state.h "

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  listed=$(git ls-files --cached --others --exclude-standard -- "${!rank[@]}" ':!tools/sources')
else
  listed=$(find "${!rank[@]}" -path tools/sources -prune -o -type f -print)
fi

failures=0
while IFS= read -r file; do
  [[ $file =~ \.(h|cpp)$ && -f $file ]] || continue
  from=${file%%/*}
  while IFS=: read -r line included; do
    to=${included%%/*}
    [ -n "${rank[$to]+set}" ] || continue  # not a folder of the program
    [ "$to" = "$from" ] && continue
    [ "${rank[$to]}" -lt "${rank[$from]}" ] && continue
    [[ $allowed == *" $file:$included "* ]] && continue
    echo "$file:$line: includes \"$included\": $from/ may include only the folders below it" >&2
    failures=$((failures + 1))
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
      name = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", name); sub(/"$/, "", name); print FNR ":" name }' "$file")
done <<<"$listed"

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) run up the layers; see the order at the top of scripts/check_layers.sh." >&2
  exit 1
fi
echo "Every include runs down the layers."
