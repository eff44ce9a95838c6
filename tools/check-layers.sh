#!/usr/bin/env bash
# Checks the engine's layers (docs/design.md, at the top): a folder of engine/ includes only from
# its own layer and the layers below it, and nothing in engine/ includes the game. Prints every
# include that breaks the order and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first. Folders on one line form one layer and may include each other.
layers=(
  "core script reflect content"
  "physics"
  "render"
  "hud"
  "anim"
  "audio"
  "art"
  "platform"
)

declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do level[$folder]=$i; done
done

status=0
for dir in engine/*/; do
  folder=$(basename "$dir")
  if [[ -z "${level[$folder]+set}" ]]; then
    echo "engine/$folder: a folder with no layer (add it to tools/check-layers.sh and docs/design.md)"
    status=1
    continue
  fi
  mine=${level[$folder]}
  while IFS=: read -r file line text; do
    target=$(sed -E 's@.*#include "(engine|game)/([a-z_0-9]+)/.*@\1/\2@' <<<"$text")
    case "$target" in
      game/*)
        echo "$file:$line: the engine includes the game: $text"
        status=1 ;;
      engine/*)
        other=${target#engine/}
        if [[ -z "${level[$other]+set}" ]]; then
          echo "$file:$line: includes from a folder with no layer: $text"
          status=1
        elif (( level[$other] > mine )); then
          echo "$file:$line: $folder (layer $mine) includes $other (layer ${level[$other]}): $text"
          status=1
        fi ;;
    esac
  done < <(grep -rnE '^\s*#\s*include "(engine|game)/' "$dir" || true)
done

if (( status == 0 )); then echo "layers: every include of engine/ keeps to the order"; fi
exit $status
