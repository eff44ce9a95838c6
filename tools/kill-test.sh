#!/usr/bin/env bash
# Kill test of the settings store: starts a process that saves, kills it with SIGKILL at a random
# moment, checks what the next start finds, and does that again, N times.
#
#   settings  tests/kill/settings_writer saves a counter in a loop (three values in one save).
#             After each kill a fresh open must find the last value it reported as saved, or the
#             one it was saving, its three values in agreement, with no damage and no lock left.
#   new_game  the game itself, headless, on a store that holds a game under way, presses New Game
#             (a replay tapping the button). After each kill the store must hold the whole game
#             under way or the whole new game, never a mix.
#
#   bash tools/kill-test.sh [settings|new_game|all] [--kills N] [--seed N] [--bin DIR]
#                           [--writer FILE] [--game FILE] [--dir DIR]
#
# Defaults: all, 1000 kills of each, a seed from the clock (printed, so a failure can be replayed),
# the executables in build/bin (bash tools/test.sh builds them), a temporary folder. Prints each
# mode's figures; exits 1 at the first kill that left anything else, 2 on a bad command line.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=all kills=1000 seed=$(( $(date +%s%N) / 1000 % 32768 )) bin=build/bin writer="" game="" dir=""
while [ $# -gt 0 ]; do
    case "$1" in
        settings|new_game|all) mode=$1 ;;
        --kills) kills=$2; shift ;;
        --seed) seed=$2; shift ;;
        --bin) bin=$2; shift ;;
        --writer) writer=$2; shift ;;
        --game) game=$2; shift ;;
        --dir) dir=$2; shift ;;
        *) sed -n '12,13p' "$0" >&2; exit 2 ;;
    esac
    shift
done
writer=${writer:-$bin/settings_writer}
game=${game:-$bin/game}
if [ -z "$dir" ]; then
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
fi
rm -rf "$dir"
mkdir -p "$dir"
RANDOM=$seed
echo "kill-test: seed $seed, $kills kills, in $dir"

fail() {
    echo "kill-test: FAILED at kill $1 (seed $seed): $2" >&2
    exit 1
}

# Microseconds, uniform in [lo, hi].
randomUs() { echo $(( $1 + (RANDOM * 32768 + RANDOM) % ($2 - $1 + 1) )); }
sleepUs() { sleep "$(printf '%d.%06d' $(( $1 / 1000000 )) $(( $1 % 1000000 )))"; }
nowUs() { echo $(( $(date +%s%N) / 1000 )); }

# Starts "$@" in the background with stdout in $dir/out and stderr in $dir/err and kills it after
# $1 microseconds. Fails unless it was still running then, or (with $2 "may-end") had ended well.
killAfter() {
    local us=$1 mayEnd=$2 pid status=0
    shift 2
    "$@" >"$dir/out" 2>"$dir/err" &
    pid=$!
    sleepUs "$us"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?  # stderr: bash would report "Killed"
    [ "$status" -eq 137 ] || { [ "$status" -eq 0 ] && [ "$mayEnd" = may-end ]; } ||
        fail "$i" "$1 ended by itself (exit $status) before the kill: $(tail -n 3 "$dir/err")"
}

killSettings() {
    local store=$dir/settings before=0 i found last recovered=0 atLast=0 inFlight=0 unstarted=0 t0 startUs
    # Kills from the writer's start to some 40 ms of saving; a start is timed by an open of the store.
    t0=$(nowUs)
    "$writer" check "$store" >/dev/null
    startUs=$(( $(nowUs) - t0 ))
    for (( i = 1; i <= kills; i++ )); do
        killAfter "$(randomUs 0 $(( 2 * startUs + 40000 )))" must-run "$writer" write "$store"
        last=$(grep -E '^committed [0-9]+ ok$' "$dir/out" | tail -n 1 | cut -d' ' -f2 || true)
        [ -n "$last" ] || { last=$before; unstarted=$(( unstarted + 1 )); }
        found=$("$writer" check "$store" 2>"$dir/check-err") || fail "$i" "$(cat "$dir/check-err")"
        case "$found" in *recovered) recovered=$(( recovered + 1 )) ;; esac
        found=${found%% *}
        if [ "$found" -eq "$last" ]; then atLast=$(( atLast + 1 ))
        elif [ "$found" -eq $(( last + 1 )) ]; then inFlight=$(( inFlight + 1 ))
        else fail "$i" "found count $found, but $last was the last one saved"
        fi
        before=$found
    done
    echo "kill-test settings: $kills kills, $before saves in all: the last saved value found $atLast times," \
         "the one being saved $inFlight times; $recovered opens took an interrupted save's files;" \
         "$unstarted kills before a first save returned; 0 lost or mixed"
}

killNewGame() {
    local store=$dir/game-settings i found old=0 new=0 inSave=0 t0 saveAt=0 n
    local keys=(int:Started int:Sound int:Music int:Death int:Tutorial str:LastLevel)
    local underWay="Started=1 Sound=1 Music=0 Death=1 Tutorial=4 LastLevel=3"
    local newGame="Started=1 Sound=1 Music=0 Death=- Tutorial=- LastLevel=0"
    # New Game's button is at (387, 443) of a 1280 x 720 screen; its save is in frame 4.
    printf '%s\n' '{"replay": 1, "scene": "Menu", "seed": 1, "dt": 0.016666668}' \
        '{"frame": 3, "pointers": [{"kind": "down", "id": 0, "x": 387, "y": 443}]}' \
        '{"frame": 4, "pointers": [{"kind": "up", "id": 0, "x": 387, "y": 443}]}' '{"end": 6}' >"$dir/new_game.replay"
    storeGameUnderWay() {
        "$writer" set "$store" int:Started=1 int:Sound=1 int:Music=0 int:Death=1 int:Tutorial=4 str:LastLevel=3
    }
    run() {
        "$game" --replay "$dir/$1" --headless --settings "$store" >"$dir/out" 2>"$dir/err" ||
            fail 0 "the game failed: $(tail -n 3 "$dir/err")"
    }

    # A whole run first: it fills the art and sound caches in the folder and shows that New Game
    # ends in the new game. Then when, after its start, a run's New Game lands on disk (the file's
    # time; the middle of three runs).
    storeGameUnderWay
    run new_game.replay
    found=$("$writer" show "$store" "${keys[@]}")
    [ "$found" = "$newGame" ] || fail 0 "New Game without a kill left $found"
    local times=()
    for n in 1 2 3; do
        storeGameUnderWay
        t0=$(nowUs)
        run new_game.replay
        times+=($(( $(stat -c '%.6Y' "$store/settings.json" | tr -d .) - t0 )))
    done
    saveAt=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
    echo "kill-test new_game: New Game's save lands $(( saveAt / 1000 )) ms after the start"

    for (( i = 1; i <= kills; i++ )); do
        storeGameUnderWay
        # Kills spread over the end of the start, the press and its save, and the frames after it
        # (a run may end before its kill).
        killAfter "$(randomUs $(( saveAt * 4 / 5 )) $(( saveAt * 11 / 10 )))" may-end \
            "$game" --replay "$dir/new_game.replay" --headless --settings "$store"
        # The one save's temporary file is still there when the kill came between its first step and its last.
        [ -e "$store/settings.json.tmp" ] && inSave=$(( inSave + 1 ))
        found=$("$writer" show "$store" "${keys[@]}")
        if [ "$found" = "$underWay" ]; then old=$(( old + 1 ))
        elif [ "$found" = "$newGame" ]; then new=$(( new + 1 ))
        else fail "$i" "the store holds neither the old nor the new game: $found"
        fi
    done
    echo "kill-test new_game: $kills kills: the whole game under way $old times, the whole new game $new times" \
         "($inSave kills inside New Game's save), 0 mixed"
}

case "$mode" in
    settings) killSettings ;;
    new_game) killNewGame ;;
    all) killSettings; killNewGame ;;
esac
