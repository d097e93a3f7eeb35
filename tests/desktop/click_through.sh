#!/usr/bin/env bash
# Desktop smoke test: plays the real game in an SDL window (under a display such as xvfb-run),
# taps through a launcher, a category, a pick, a swatch and the done view, and checks pixels of
# the window's own screenshots. Usage: click_through.sh [DRESSUP_BINARY [REPO]]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="${2:-$(cd "$here/../.." && pwd)}"
bin="${1:-$repo/build/bin/dressup}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Taps are window pixels; at 1280x800 they are the menu's design units (1360x800) times 16/17
# across, and the doll scene fills the menu's `reel`. Positions are those of scenes/menu.svg and
# reel3f.svg.
cat >"$work/script.txt" <<SCRIPT
# the launcher of reel3f, on the menu's strip
tap 680 718
scene
# the tops category, top 3 in the option panel, swatch 22 (red), then the done view
tap 126 294
tap 245 294
tap 759 188
tap 600 612
get body/tops/dress_3
screenshot $work/done.png
# the window follows a resize by exact fit
window 640 400
tick
screenshot $work/small.png
# the house advert: none in the first two minutes after the launcher tap; a click after them
# (on the backdrop) requests it, and it shows over the game once loaded
wait 120000
tap 620 200
wait 2000
tick
screenshot $work/advert.png
# its close button takes it away again
tap 597 42
tick
screenshot $work/closed.png
SCRIPT

# No sound card on a CI machine: SDL's dummy device still runs the mixer.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
timeout 120 "$bin" play --scenes "$repo/scenes" --window 1280x800 --script "$work/script.txt" \
  >"$work/out.txt"
cat "$work/out.txt"

grep -qx "tap /reel3f" "$work/out.txt"
grep -qx "reel3f" "$work/out.txt"
grep -qx "tap btns/dress_1" "$work/out.txt"
grep -qx "tap brder/dress_1_3" "$work/out.txt"
grep -qx "tap brder/c_22" "$work/out.txt"
grep -qx "tap btns/ok" "$work/out.txt"
grep -q "^body/tops/dress_3 visible=1 .* tint=255,0,0 " "$work/out.txt"

python3 - "$here" "$work" <<'PY'
import sys

sys.path.insert(0, sys.argv[1])
import png_pixels

work = sys.argv[2]
failures = []


def check(file, size, x, y, expected, why, tolerance=3):
    image = png_pixels.read_png(f"{work}/{file}")
    if image[:2] != size:
        failures.append(f"{file}: size {image[:2]}, expected {size}")
        return
    got = png_pixels.pixel(image, x, y)[:3]
    if any(abs(g - e) > tolerance for g, e in zip(got, expected)):
        failures.append(f"{file} at {x},{y}: {got}, expected {expected} ({why})")


big, small = (1280, 800), (640, 400)
# Top 3 is drawn #241700; swatch 22 adds 255 to red. It stands 210 units right of its editing
# place, in the done view.
check("done.png", big, 600, 320, (255, 23, 0), "top 3 worn, tinted red, moved by the done view")
check("done.png", big, 1000, 560, (62, 22, 76), "option panel hidden: reel3f's backdrop shows")
check("done.png", big, 40, 80, (255, 208, 74), "the back button shows where the first category was")
check("small.png", small, 300, 160, (255, 23, 0), "the same top, stretched to half size")
check("small.png", small, 500, 280, (62, 22, 76), "the same backdrop, stretched to half size")
check("advert.png", small, 597, 52, (255, 106, 138), "the advert's close button")
check("advert.png", small, 10, 390, (225, 140, 209), "the advert covers the menu strip")
check("closed.png", small, 300, 160, (255, 23, 0), "the game again once the advert closed")
if failures:
    print("click_through: " + "\n  ".join(["pixels do not match:"] + failures), file=sys.stderr)
    sys.exit(1)
print("click_through: all pixels match")
PY
