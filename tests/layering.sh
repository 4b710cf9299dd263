#!/usr/bin/env bash
# The house stays layered: each folder includes only the folders below it, and the pure core
# links no Qt. Prints every include that points the wrong way and fails if there is one.
set -euo pipefail
src="$(cd "$(dirname "$0")/../src" && pwd)"

# folder: the folders its files may include (its own always)
declare -A allowed=(
  [rhythm]=""
  [audio]="rhythm"
  [tala]="rhythm audio"
  [tuner]="rhythm audio"
  [library]="rhythm audio tala tuner"
  [app/context]="rhythm audio tala tuner library"
  [app/controls]="rhythm audio tala tuner library"
  [app/widgets]="rhythm audio tala tuner library app/controls"
  [app/metronome]="rhythm audio tala tuner library app/context app/controls app/widgets"
  [app/tala]="rhythm audio tala tuner library app/context app/controls app/widgets"
  [app/tuner]="rhythm audio tala tuner library app/context app/controls app/widgets"
  [app/songs]="rhythm audio tala tuner library app/context app/controls app/widgets"
  [app/setlists]="rhythm audio tala tuner library app/context app/controls app/widgets app/songs"
  [app/shell]="rhythm audio tala tuner library app/context app/controls app/widgets app/metronome app/tala app/tuner app/songs app/setlists"
  [app/host]="rhythm audio tala tuner library app/context app/controls app/widgets app/shell"
)
# Folders whose code runs without Qt: the records, the tables, the store, the graph and voices.
pure=(rhythm tala tuner library audio/graph audio/voices)

faults=0
for folder in "${!allowed[@]}"; do
  [[ -d "$src/$folder" ]] || continue
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%\"*}
    case "$target" in
      app/*) layer=$(cut -d/ -f1-2 <<<"$target") ;;
      *) layer=${target%%/*} ;;
    esac
    [[ "$layer" == "$folder" || " ${allowed[$folder]} " == *" $layer "* ]] && continue
    echo "${file#$src/}:$line includes $target, above its layer"
    faults=$((faults + 1))
  done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' "$src/$folder" || true)
done
for folder in "${pure[@]}"; do
  while IFS= read -r hit; do
    echo "${hit#$src/}: Qt in code that runs without it"
    faults=$((faults + 1))
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^#include <Q' "$src/$folder" || true)
done
if ((faults)); then
  echo "$faults include(s) against the layers"
  exit 1
fi
echo "layers kept"
