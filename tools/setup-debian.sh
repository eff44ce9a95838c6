#!/usr/bin/env bash
# Installs what building, playing and testing the game need on Debian 12, skipping what is
# already there. Runs apt-get through sudo when not root. Packages given as arguments are
# installed too (tools/fuzz.sh adds clang and libFuzzer, tools/soak.sh GNU time).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-klaudia-berenika fonts-dejavu-core
  libbox2d-dev libopenal-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  clang-format
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
