#!/usr/bin/env bash
# Soak test, run by hand: random input (keys held and tapped, axes, up to three fingers) played
# through every scene of content/project.json for FRAMES frames each, headless, under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Reports per scene the exit code,
# the sanitizers' findings, the game's logged errors and warnings, the frame cost, and the game's
# memory after a short run (the start) next to that after the whole run (the end): memory that
# keeps growing with the frames shows there.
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

# Plays `scene` for `n` frames; prints "EXIT MAX_RSS_KB FINDINGS LOGGED MEDIAN_MS PLAYED": the
# sanitizers' findings, the game's own error and warning lines (a missing object, a failed hook),
# and the frames played. Random fingers may press Quit on the title screen: a run that ends so is
# no failure, its frames column says where it stopped. Extra ASan options go after the tag.
play() {  # SCENE N TAG [ASAN_OPTIONS...]
  local scene="$1" n="$2" tag="$3" asan="$ASAN_OPTIONS${4:+:$4}"
  local replay="$out/$tag.replay" log="$out/$tag.log" timing="$out/$tag.time"
  "$build"/bin/soak-replay "$scene" "$n" "$seed" >"$replay"
  local code=0
  ASAN_OPTIONS="$asan" /usr/bin/time -v -o "$timing" "$build"/bin/game --replay "$replay" --headless \
    --frame-stats --settings "$out/settings-$tag" >"$log" 2>&1 || code=$?
  local rss findings logged median played="$n" quit
  rss=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$timing")
  findings=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" || true)
  logged=$(grep -c -E '^(error|warning): ' "$log" || true)
  median=$(grep -o -m 1 -E 'median[ :=]+[0-9.]+' "$log" | grep -o -E '[0-9.]+$' || true)
  quit=$(sed -n 's/.*: the game quit at frame \([0-9]*\), before .*/\1/p' "$log" | head -n 1)
  if [ -n "$quit" ] && [ "$code" = 1 ]; then
    code=0
    played="$quit-quit"
  fi
  echo "$code ${rss:-0} $findings $logged ${median:--} $played"
}

# ASan holds freed memory back (256 MB by default) to catch a use after free, and that alone
# would grow the peak of a long run past a short one's. So each scene is played three times:
# the whole length with the sanitizers as they are (the findings, the frame cost, the peak), and
# a short and a whole run that hold nothing back, whose peaks are the game's own memory at the
# start and at the end.
failed=0
report="$out/report.txt"
row() { printf '%-6s %11s %5s %9s %7s %8s %14s %12s %10s\n' "$@" | tee -a "$report"; }
row scene frames exit findings logged "peak MB" "live MB start" "live MB end" "median ms"
while IFS= read -r scene; do
  [ -n "$scene" ] || continue
  read -r code rss findings logged median played < <(play "$scene" "$frames" "$scene")
  read -r code0 live0 findings0 _ _ _ < <(play "$scene" "$start_frames" "$scene-start" quarantine_size_mb=0)
  read -r code1 live1 findings1 _ _ _ < <(play "$scene" "$frames" "$scene-live" quarantine_size_mb=0)
  [ "$code" != 0 ] || code=$((code0 | code1))
  findings=$((findings + findings0 + findings1))
  row "$scene" "$played" "$code" "$findings" "$logged" "$((rss / 1024))" "$((live0 / 1024))" "$((live1 / 1024))" \
    "$median"
  if [ "$code" != 0 ] || [ "$findings" != 0 ]; then
    failed=1
    echo "  see $out/$scene*.log and $out/$scene*.replay" | tee -a "$report"
  fi
done < <("$build"/bin/soak-replay --scenes)

exit "$failed"
