#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (tests/fuzz/, "fuzz" preset, build-fuzz/) and runs
# each of them:
#
#     tools/fuzz.sh smoke          a fixed number of runs each, about a minute in all (CI)
#     tools/fuzz.sh 600            600 seconds each, growing the corpus kept in build-fuzz/corpus/
#     tools/fuzz.sh 600 replay     only the targets named after the time
#
# Every run first replays tests/fuzz/regressions/ (inputs that once crashed a reader) and a few
# very deep files made here. Seeds come from content/, tests/replays/ and tests/fuzz/seeds/. A
# crash, a sanitizer report, a leak or a hang stops that target with its input in
# build-fuzz/findings/<target>/; the script goes on with the others and exits 1 at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: tools/fuzz.sh smoke|SECONDS [TARGET...]" >&2; exit 2; }
[ $# -ge 1 ] || usage
mode="$1"
shift
case "$mode" in smoke) ;; *[!0-9]*|"") usage ;; esac

all_targets=(blueprint animation art sound replay settings)
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "unknown target '$t' (known: ${all_targets[*]})" >&2; exit 2; }
done

# Runs of each target in the smoke form, after its seeds: sized so that all of them together take
# about a minute on two cores (the blueprint compiler is the slowest per input).
declare -A smoke_runs=([blueprint]=3000 [animation]=20000 [art]=4000 [sound]=10000 [replay]=12000 [settings]=10000)

# Where each target's seeds come from, besides tests/fuzz/seeds/<target>.
declare -A seed_dirs=(
  [blueprint]="content/scenes content/resources"
  [animation]="content/animations"
  [art]="content/art"
  [sound]="content/sounds"
  [replay]="tests/replays"
  [settings]=""
)

bash tools/setup-debian.sh clang-14 libclang-rt-14-dev llvm-14
out="${FUZZ_BUILD:-build-fuzz}"  # another folder for the same build, e.g. outside the checkout
cmake --preset fuzz -B "$out" >/dev/null
cmake --build "$out" --target fuzz
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/bin/llvm-symbolizer-14}"

# Inputs too big to keep in the repository that once overflowed the stack: `depth` times `open`,
# then `close` as often, between `before` and `after`.
nest() {  # FILE DEPTH BEFORE OPEN CLOSE AFTER
  awk -v depth="$2" -v before="$3" -v opening="$4" -v closing="$5" -v after="$6" 'BEGIN {
    printf "%s", before; for (i = 0; i < depth; i++) printf "%s", opening
    for (i = 0; i < depth; i++) printf "%s", closing; printf "%s", after }' >"$1"
}
make_deep_inputs() {
  local dir="$out/regressions"
  mkdir -p "$dir"/{blueprint,animation,art,sound,replay,settings}
  nest "$dir/blueprint/children-10000" 10000 '{"objects": [' '{"name": "a", "children": [' ']}' ']}'
  nest "$dir/blueprint/lists-100000" 100000 '{"objects": [{"name": "a", "position": ' '[' ']' '}]}'
  nest "$dir/animation/lists-100000" 100000 '{"length": 1, "tracks": ' '[' ']' '}'
  nest "$dir/art/objects-100000" 100000 '{"palette": ' '{"a": ' '}' '}'
  nest "$dir/sound/lists-100000" 100000 '{"sounds": {"a": {"voices": ' '[' ']' '}}}'
  nest "$dir/replay/held-100000" 100000 '{"replay": 1, "scene": "0", "seed": 1, "dt": 0.0166}
{"frame": 1, "held": ' '[' ']' '}
{"end": 2}
'
  nest "$dir/settings/lists-100000" 100000 '{"checksum": "00000000", "format": 1, "ints": ' '[' ']' '}'
}
make_deep_inputs

failed=()
for t in "${targets[@]}"; do
  bin="$out/bin/fuzz_$t"
  logs="$out/logs"
  findings="$out/findings/$t"
  mkdir -p "$logs" "$findings"
  log="$logs/$t.log"
  common=(-dict=tests/fuzz/json.dict -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1)

  # The inputs that once broke a reader, one by one.
  regressions=()
  for dir in "tests/fuzz/regressions/$t" "$out/regressions/$t"; do
    [ -d "$dir" ] && while IFS= read -r f; do regressions+=("$f"); done < <(find "$dir" -type f | sort)
  done
  if ((${#regressions[@]})) && ! "$bin" "${common[@]}" "${regressions[@]}" >"$log" 2>&1; then
    echo "fuzz $t: a regression input fails again; see $log" >&2
    failed+=("$t")
    continue
  fi

  seeds=("tests/fuzz/seeds/$t")
  for d in ${seed_dirs[$t]}; do seeds+=("$d"); done
  if [ "$mode" = smoke ]; then
    # A fresh corpus and a fixed seed: the same runs every time.
    corpus="$out/smoke-corpus/$t"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    run=(-runs="${smoke_runs[$t]}" -seed=1)
  else
    corpus="$out/corpus/$t"
    mkdir -p "$corpus"
    run=(-max_total_time="$mode")
  fi
  start=$SECONDS
  if "$bin" "${common[@]}" "${run[@]}" "$corpus" "${seeds[@]}" >>"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
    echo "fuzz $t: ${runs:-?} runs in $((SECONDS - start)) s, $cov, ${#regressions[@]} regressions passed, no findings"
  else
    echo "fuzz $t: FINDING after $((SECONDS - start)) s; the input is in $findings/, the report in $log" >&2
    grep -m 1 -E 'ERROR: |runtime error|broken promise|Timeout|out-of-memory' "$log" >&2 || true
    failed+=("$t")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}. Reproduce with build-fuzz/bin/fuzz_<target> FILE; keep a small" \
       "reproducer in tests/fuzz/regressions/<target>/ with the fix." >&2
  exit 1
fi
