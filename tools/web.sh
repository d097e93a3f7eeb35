#!/usr/bin/env bash
# The web build: installs what is missing (Debian's emscripten, librsvg, chromium and WebKitGTK,
# Caddy, the npm packages of web/package.json), builds with the `web` preset and lays the site out
# in build/web/ (web/site.mjs finishes it: icons, offline list, precompressed files).
#   tools/web.sh build                build the site: build/web/ holds plain static files
#   tools/web.sh serve [PORT]         build, then serve build/web on 0.0.0.0 (default port 8080)
#   tools/web.sh host PORT [ADDRESS]  serve build/web as it is (the browser test times it)
#   tools/web.sh test                 build, then run the browser test in Debian's chromium, then
#                                     in Debian's WebKitGTK (the engine of Safari)
#   tools/web.sh size                 build, then print what the first screen transfers
set -euo pipefail
cd "$(dirname "$0")/.."

SITE=build/web
# Debian's emscripten finds its JavaScript packages here when node is not Debian's own.
export NODE_PATH=/usr/share/nodejs

# shellcheck source=tools/lib.sh
. tools/lib.sh

build() {
  install_missing emscripten cmake make librsvg2-bin
  cmake --preset web >/dev/null
  cmake --build --preset web -j"${JOBS:-$(nproc)}"
  rm -rf "$SITE"
  mkdir -p "$SITE/scenes"
  cp web/index.html web/page.css web/page.js web/manifest.webmanifest \
    build-web/bin/dressup.js build-web/bin/dressup.wasm "$SITE/"
  # The scenes as the game reads them: the files, not their sources or tools.
  cp scenes/*.svg "$SITE/scenes/"
  for dir in ads sounds; do
    [ -d "scenes/$dir" ] && cp -r "scenes/$dir" "$SITE/scenes/"
  done
  node web/site.mjs "$SITE" --ads build-web/ad_settings.json
}

# Caddy from Debian: precompressed files, types and caching headers from web/Caddyfile. Its own
# state goes under build/, not the home folder.
host() {
  install_missing caddy
  local port=$1 address=${2:-0.0.0.0}
  [[ "$port" =~ ^[0-9]+$ ]] || { echo "tools/web.sh: port must be a number" >&2; exit 2; }
  mkdir -p build/caddy
  SITE="$PWD/$SITE" PORT="$port" BIND="$address" XDG_CONFIG_HOME="$PWD/build/caddy" \
    XDG_DATA_HOME="$PWD/build/caddy" exec caddy run --config web/Caddyfile --adapter caddyfile
}

# What the first screen fetches (web/site.mjs lists it: page, module, outer and start scene, the
# sounds they name), as the server sends it: brotli, else gzip, else as it is.
size_report() {
  local total=0 gz_total=0
  printf '%-40s %10s %10s %10s\n' file bytes gzip-9 brotli
  while read -r f; do
    local raw zipped brotli
    raw=$(wc -c <"$SITE/$f")
    zipped=$raw brotli=$raw
    [ -f "$SITE/$f.gz" ] && zipped=$(wc -c <"$SITE/$f.gz")
    [ -f "$SITE/$f.br" ] && brotli=$(wc -c <"$SITE/$f.br")
    total=$((total + brotli))
    gz_total=$((gz_total + zipped))
    printf '%-40s %10d %10d %10d\n' "$f" "$raw" "$zipped" "$brotli"
  done < <(node web/site.mjs first-screen "$SITE")
  printf '%-40s %10s %10d %10d (%d KB; target 400 KB)\n' total "" "$gz_total" "$total" \
    $((total / 1024))
}

npm_packages() {
  install_missing chromium
  # A machine without node gets Debian's.
  command -v npm >/dev/null || install_missing nodejs npm
  if [ ! -d web/node_modules/playwright-core ]; then
    (cd web && npm ci --no-audit --no-fund)
  fi
}

# WebKit for the browser test: WebKitWebDriver, WebKitGTK for the test's own browser window
# (web/e2e/webkit_browser.py, through python3-gi) and an X server without a screen. GStreamer
# decodes the page's sounds in WebKitGTK: MP3 is in -good (mpg123), the rest in -base.
webkit_packages() {
  install_missing webkit2gtk-driver gir1.2-webkit2-4.1 python3-gi xvfb \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
}

case "${1:-}" in
  build)
    build
    ;;
  serve)
    port=${2:-8080}
    [[ "$port" =~ ^[0-9]+$ ]] || { echo "tools/web.sh: port must be a number" >&2; exit 2; }
    build
    echo "serving $SITE on http://0.0.0.0:$port/ (a phone on this network: http://<this machine's address>:$port/;"
    echo "  installing and offline play need https or localhost)"
    host "$port"
    ;;
  host)
    [ -n "${2:-}" ] || { echo "usage: tools/web.sh host PORT [ADDRESS]" >&2; exit 2; }
    host "$2" "${3:-}"
    ;;
  test)
    build
    npm_packages
    webkit_packages
    install_missing caddy
    # Both browsers, whatever the first gives. WebKitGTK's WebDriver now and then loses a call
    # on a loaded machine (a script result it cannot parse, a page that never answers): its run
    # gets one more try, said in the log, and two failures in a row fail the test.
    status=0
    node web/e2e.mjs "$SITE" || status=1
    if ! node web/e2e.mjs "$SITE" --browser webkit; then
      echo "web e2e: webkit failed; running it once more" >&2
      node web/e2e.mjs "$SITE" --browser webkit || status=1
    fi
    exit $status
    ;;
  size)
    build
    size_report
    ;;
  *)
    echo "usage: tools/web.sh build|serve [PORT]|host PORT [ADDRESS]|test|size" >&2
    exit 2
    ;;
esac
