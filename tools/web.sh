#!/usr/bin/env bash
# The web build: installs what is missing (Debian's emscripten and chromium, the npm packages of
# web/package.json), builds with the `web` preset and lays the site out in build/web/.
#   tools/web.sh build          build the site: build/web/ holds plain static files
#   tools/web.sh serve [PORT]   build, then serve build/web on 0.0.0.0 (default port 8080)
#   tools/web.sh test           build, then run the browser test in Debian's chromium
#   tools/web.sh size           build, then print the gzip sizes of what the first screen needs
set -euo pipefail
cd "$(dirname "$0")/.."

SITE=build/web
# Debian's emscripten finds its JavaScript packages here when node is not Debian's own.
export NODE_PATH=/usr/share/nodejs

# shellcheck source=tools/lib.sh
. tools/lib.sh

build() {
  install_missing emscripten cmake make
  cmake --preset web >/dev/null
  cmake --build --preset web -j"$(nproc)"
  rm -rf "$SITE"
  mkdir -p "$SITE/scenes"
  cp web/index.html build-web/bin/dressup.js build-web/bin/dressup.wasm "$SITE/"
  # The scenes as the game reads them: the files, not their sources or tools.
  cp scenes/*.svg "$SITE/scenes/"
  for dir in ads sounds; do
    [ -d "scenes/$dir" ] && cp -r "scenes/$dir" "$SITE/scenes/"
  done
  echo "site: $SITE/"
}

gz() { gzip -9 -c "$1" | wc -c; }

# Everything the first screen fetches: page, module, outer and start scene, their music and the
# press sounds of the start scene's buttons.
size_report() {
  local total=0 files=("$SITE/index.html" "$SITE/dressup.js" "$SITE/dressup.wasm"
    "$SITE/scenes/menu.svg" "$SITE/scenes/reel10f.svg")
  local sounds
  sounds=$(grep -ho 'dressup:\(music\|sound\)="[A-Za-z0-9_-]*\.\(mp3\|wav\)"' \
    "$SITE/scenes/menu.svg" "$SITE/scenes/reel10f.svg" | sed 's/.*="\(.*\)"/\1/' | sort -u)
  for s in $sounds; do files+=("$SITE/scenes/sounds/$s"); done
  printf '%-40s %10s %10s\n' file bytes gzip-9
  for f in "${files[@]}"; do
    local raw zipped
    raw=$(wc -c <"$f")
    zipped=$(gz "$f")
    total=$((total + zipped))
    printf '%-40s %10d %10d\n' "${f#"$SITE/"}" "$raw" "$zipped"
  done
  printf '%-40s %10s %10d (%d KB; target 400 KB)\n' total "" "$total" $((total / 1024))
}

npm_packages() {
  install_missing chromium
  # A machine without node gets Debian's.
  command -v npm >/dev/null || install_missing nodejs npm
  if [ ! -d web/node_modules/playwright-core ]; then
    (cd web && npm ci --no-audit --no-fund)
  fi
}

case "${1:-}" in
  build)
    build
    ;;
  serve)
    port=${2:-8080}
    [[ "$port" =~ ^[0-9]+$ ]] || { echo "tools/web.sh: port must be a number" >&2; exit 2; }
    build
    echo "serving $SITE on http://0.0.0.0:$port/ (a phone on this network: http://<this machine's address>:$port/)"
    exec python3 -m http.server "$port" --bind 0.0.0.0 --directory "$SITE"
    ;;
  test)
    build
    npm_packages
    node web/e2e.mjs "$SITE"
    ;;
  size)
    build
    size_report
    ;;
  *)
    echo "usage: tools/web.sh build|serve [PORT]|test|size" >&2
    exit 2
    ;;
esac
