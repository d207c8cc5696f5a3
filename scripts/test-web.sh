#!/usr/bin/env bash
# The browser build's test: builds the page (make web), serves it on 127.0.0.1 and
# plays it in headless Chromium (web/test/drive_page.mjs runs web/smoke.js's
# phases), then checks that the screenshots show a drawn picture. Skipped, with a
# message, only where emscripten or Chromium can't be installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! bash scripts/install-deps.sh web; then
  echo "test-web: SKIPPED: emscripten and Chromium can't be installed on this machine"
  exit 0
fi
t0=$SECONDS
# The build's own lines go to a log; a failed build shows its end, with the compiler's error.
mkdir -p build
if ! make --no-print-directory web >build/web-build.log 2>&1; then
  tail -40 build/web-build.log
  echo "test-web: FAILED: the web build failed (its log is build/web-build.log)"
  exit 1
fi
echo "test-web: the web build took $((SECONDS - t0)) s"

site="$root/build/web/site"
out="$root/build/web/test"
rm -rf "$out"
mkdir -p "$out/profile"
# A free port on the loopback address, then a server on it for this test only.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null; then
    break
  fi
  sleep 0.1
done

t0=$SECONDS
status=0
node web/test/drive_page.mjs "http://127.0.0.1:$port/index.html" "$out/profile" "$out" || status=1
python3 web/test/check_png.py "$out"/*.png || status=1
echo "test-web: the browser test took $((SECONDS - t0)) s; screenshots in ${out#"$root"/}"
if [ "$status" -ne 0 ]; then
  echo "test-web: FAILED"
  exit 1
fi
echo "test-web: the page passed"
