#!/usr/bin/env bash
# The browser test: serves a built web folder on loopback and drives Debian's chromium, headless,
# as a phone held in landscape (web/browser_test.mjs). playwright-core comes from the npm
# registry into $WEB_CACHE/node; it uses the chromium on PATH and downloads no browser.
#
#   bash web/test.sh SITE-DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
site="$(cd "${1:?usage: web/test.sh SITE-DIR}" && pwd)"
cache="${WEB_CACHE:-$HOME/.cache/duskglyph-web}"
node_dir="$cache/node"
if [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent playwright-core@1
fi
browser="$(command -v chromium || true)"
[ -n "$browser" ] || { echo "no chromium on PATH (apt-get install chromium)" >&2; exit 1; }

# A loopback-only static server on a free port, stopped however this script ends.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$cache/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done

out="${WEB_TEST_OUT:-$here/build-web/test}"
mkdir -p "$out"
NODE_DIR="$node_dir" CHROMIUM="$browser" SITE_URL="http://127.0.0.1:$port/" SHOT_DIR="$out" \
  REPLAY="${WEB_REPLAY:-level0_course}" node "$here/web/browser_test.mjs"
