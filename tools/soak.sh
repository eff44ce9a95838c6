#!/usr/bin/env bash
# Soak test, run by hand: random input (keys held and tapped, axes, up to three fingers) played
# through every scene of content/project.json for FRAMES frames each, headless, under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Reports per scene the exit code,
# the sanitizers' findings, the game's logged errors and warnings, the frame cost, and the peak
# memory of a short run (the start) next to that of the whole run (the end): memory that keeps
# growing with the frames shows there.
#
#     tools/soak.sh                 20000 frames a scene, seed 1
#     tools/soak.sh 100000 7        100000 frames a scene, seed 7
#
# Replays, logs and the table go to build-asan/soak/ (or $SOAK_BUILD/soak/). Exit code 1 when any
# run failed or a sanitizer reported anything.
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${1:-20000}"
seed="${2:-1}"
case "$frames$seed" in *[!0-9]*) echo "usage: tools/soak.sh [FRAMES] [SEED]" >&2; exit 2 ;; esac
start_frames=$((frames < 600 ? frames : 600))

bash tools/setup-debian.sh time
build="${SOAK_BUILD:-build-asan}"  # another folder for the same build, e.g. outside the checkout
cmake --preset asan -B "$build" >/dev/null
cmake --build "$build" --target game soak-replay

out="$build/soak"
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ALSOFT_DRIVERS=null

# Plays `scene` for `n` frames; prints "EXIT MAX_RSS_KB FINDINGS LOGGED MEDIAN_MS": the sanitizers'
# findings, and the game's own error and warning lines (a missing object, a failed hook).
play() {  # SCENE N TAG
  local scene="$1" n="$2" tag="$3"
  local replay="$out/$tag.replay" log="$out/$tag.log" timing="$out/$tag.time"
  "$build"/bin/soak-replay "$scene" "$n" "$seed" >"$replay"
  local code=0
  /usr/bin/time -v -o "$timing" "$build"/bin/game --replay "$replay" --headless --frame-stats \
    --settings "$out/settings-$tag" >"$log" 2>&1 || code=$?
  local rss findings logged median
  rss=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$timing")
  findings=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" || true)
  logged=$(grep -c -E '^(error|warning): ' "$log" || true)
  median=$(grep -o -m 1 -E 'median[ :=]+[0-9.]+' "$log" | grep -o -E '[0-9.]+$' || true)
  echo "$code ${rss:-0} $findings $logged ${median:--}"
}

failed=0
report="$out/report.txt"
row() { printf '%-6s %8s %5s %9s %7s %13s %11s %10s\n' "$@" | tee -a "$report"; }
row scene frames exit findings logged "start RSS MB" "end RSS MB" "median ms"
while IFS= read -r scene; do
  [ -n "$scene" ] || continue
  read -r _ rss0 _ _ _ < <(play "$scene" "$start_frames" "$scene-start")
  read -r code rss findings logged median < <(play "$scene" "$frames" "$scene")
  row "$scene" "$frames" "$code" "$findings" "$logged" "$((rss0 / 1024))" "$((rss / 1024))" "$median"
  if [ "$code" != 0 ] || [ "$findings" != 0 ]; then
    failed=1
    echo "  see $out/$scene.log and $out/$scene.replay" | tee -a "$report"
  fi
done < <("$build"/bin/soak-replay --scenes)

exit "$failed"
