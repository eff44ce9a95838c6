#!/usr/bin/env bash
# Builds the game for phones' browsers into one folder that any static web server can serve:
# index.html, game.js, game.wasm and game.data (the content with its art and sound caches).
#
#   bash web/build.sh            # build into build-web/site (or $WEB_OUT)
#   bash web/build.sh test       # build, then run the browser test (web/browser_test.mjs)
#
# Installs what it needs on Debian 12 (sudo when not root) and compiles SDL2, SDL2_ttf,
# SDL2_image, FreeType and Box2D for the web once, from Debian's source packages, under
# $WEB_CACHE (default ~/.cache/duskglyph-web), outside the clone.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${WEB_CACHE:-$HOME/.cache/duskglyph-web}"
out="${WEB_OUT:-$here/build-web/site}"
build="${WEB_BUILD:-$here/build-web}"
native="${WEB_NATIVE_BUILD:-$here/build}"
jobs="$(nproc)"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# --- packages -------------------------------------------------------------------------------
bash "$here/tools/setup-debian.sh"
packages=(emscripten node-acorn nodejs npm chromium dpkg-dev fonts-klaudia-berenika gzip python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from another source (it brings its own npm) serves as well as Debian's.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
read -r -a missing <<<"${missing[*]}"
# apt-get source needs a deb-src entry for the same archive as the binary packages.
srclist=/etc/apt/sources.list.d/duskglyph-web-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $sudo tee "$srclist" >/dev/null
  need_update=1
fi
if ((${#missing[@]})) || ((need_update)); then
  $sudo apt-get update
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi
export NODE_PATH=/usr/share/nodejs
# Emscripten's system libraries come prebuilt with Debian's package, in a cache it freezes: an
# EM_CACHE elsewhere would be empty and may not be filled, so none is set.
unset EM_CACHE

# --- third-party libraries for the web, once ------------------------------------------------
prefix="$cache/prefix"
src="$cache/src"
mkdir -p "$src" "$prefix"
fetch() {  # fetch PACKAGE DIR-GLOB: Debian's source of PACKAGE, unpacked (upstream tree) once
  local pkg="$1" glob="$2"
  if ! compgen -G "$src/$glob/CMakeLists.txt" >/dev/null; then
    (cd "$src" && apt-get source --download-only "$pkg" >/dev/null &&
      for t in "${pkg}"_*.orig.tar.*; do case "$t" in *.asc|*-ft2*) ;; *) tar -xf "$t" ;; esac; done)
  fi
  compgen -G "$src/$glob" | head -1
}
cmake_web() {  # cmake_web NAME SOURCE-DIR CMAKE-ARGS...: configure, build and install once
  local name="$1" dir="$2"; shift 2
  [ -f "$prefix/.done-$name" ] && return 0
  echo "building $name for the web"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH "$@" >"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log"; return 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log"; return 1; }
  touch "$prefix/.done-$name"
}
sdl="$(fetch libsdl2 'SDL2-2.*')"
box2d="$(fetch box2d 'box2d-2.*')"
freetype="$(fetch freetype 'freetype-2.*')"
ttf="$(fetch libsdl2-ttf 'SDL2_ttf-2.*')"
image="$(fetch libsdl2-image 'SDL2_image-2.*')"
cmake_web sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_web box2d "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_web freetype "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_web sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
# Vendored: with stb_image doing PNG and JPEG, that needs no other library, and its package
# file then asks for none.
cmake_web sdl2_image "$image" -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
# nlohmann-json is headers only: Debian's copy, under the prefix so that no host header folder
# reaches the web compiler. OpenAL is emscripten's own (on Web Audio): a .pc file says so.
if [ ! -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi
mkdir -p "$prefix/lib/pkgconfig"
printf 'Name: openal\nDescription: OpenAL on Web Audio (emscripten)\nVersion: 1.1\nLibs: -lopenal\nCflags:\n' \
  >"$prefix/lib/pkgconfig/openal.pc"
# SDL2_ttf and SDL2_image built static name their targets "-static"; the engine links the plain
# names, which these small package files add in front of the real ones.
for lib in SDL2_ttf SDL2_image; do
  mkdir -p "$prefix/alias/$lib"
  printf 'include("%s/lib/cmake/%s/%sConfig.cmake")\nif(NOT TARGET %s::%s)\n  add_library(%s::%s INTERFACE IMPORTED)\n  target_link_libraries(%s::%s INTERFACE %s::%s-static)\nendif()\n' \
    "$prefix" "$lib" "$lib" "$lib" "$lib" "$lib" "$lib" "$lib" "$lib" "$lib" "$lib" >"$prefix/alias/$lib/${lib}Config.cmake"
done
echo "web libraries: $prefix"

# --- the art and sound caches, made natively once per content change ---------------------------
cmake -S "$here" -B "$native" -G Ninja >/dev/null
cmake --build "$native" --target web-fill-caches
data="$build/data"
rm -rf "$data"
mkdir -p "$data/persist/duskglyph" "$data/replays"
cp -r "$here/content" "$data/content"
# The HUD's typeface ships with the content, alone (100 KB; the stand-in DejaVu Sans is not
# needed): a browser has no system font folder.
mkdir -p "$data/content/fonts"
[ -f "$data/content/fonts/Berenika-Bold.ttf" ] ||
  cp /usr/share/fonts/truetype/klaudia-berenika/Berenika-Bold.ttf "$data/content/fonts/"
# Its licence (the SIL Open Font License) travels with every copy of it.
cp /usr/share/doc/fonts-klaudia-berenika/copyright "$data/content/fonts/Berenika-Bold.copyright"
cp "$here"/tests/replays/*.replay "$data/replays/"
"$native/bin/web-fill-caches" "$data/content" "$data/persist/duskglyph"
# Only the caches ship: a settings file (or the native store's lock) in the package would collide
# with the player's own, which the page restores from IndexedDB before the package is mounted.
find "$data/persist/duskglyph" -maxdepth 1 -type f -delete

# --- the game for the web ---------------------------------------------------------------------
# Exceptions on (references that throw are caught at the hook boundary); wasm tail calls, which
# the sequences' coroutine hand-offs compile to (every current browser has them); clang 14 warns about its
# experimental coroutines, which is what it has; web/compat fills two gaps of its libc++ and of
# emscripten's OpenAL headers.
cxxflags="-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine -isystem $here/web/compat -include $here/web/compat/charconv_float.h"
emcmake cmake -S "$here" -B "$build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_WEB_DATA="$data" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dbox2d_DIR="$prefix/lib/cmake/box2d" -Dnlohmann_json_DIR="$prefix/share/cmake/nlohmann_json" \
  -DSDL2_ttf_DIR="$prefix/alias/SDL2_ttf" -DSDL2_image_DIR="$prefix/alias/SDL2_image" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -mtail-call" >/dev/null
# The packaged folder is rebuilt every time; the link must see it.
rm -f "$build/wasm/bin/game.js"
cmake --build "$build/wasm" --target game -j "$jobs"

rm -rf "$out"
mkdir -p "$out"
cp "$here/web/index.html" "$build/wasm/bin/game.js" "$build/wasm/bin/game.wasm" "$build/wasm/bin/game.data" "$out/"
total=$(du -cb "$out"/* | tail -1 | cut -f1)
gz=0
for f in "$out"/*; do gz=$((gz + $(gzip -9 -c "$f" | wc -c))); done
printf 'web build in %s: %s bytes (%s gzip)\n' "$out" "$total" "$gz"
for f in "$out"/*; do printf '  %-12s %10s bytes\n' "$(basename "$f")" "$(stat -c %s "$f")"; done

if [ "${1:-}" = "test" ]; then
  bash "$here/web/test.sh" "$out"
fi
