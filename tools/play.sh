#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
exec ./build/bin/game "$@"
