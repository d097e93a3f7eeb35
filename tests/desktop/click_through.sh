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

# Taps are window pixels; at 1280x800 they are the menu's design units, and the doll scene sits
# at the top left of the menu's `reel`. Positions are those of scenes/menu.svg and reel3f.svg.
cat >"$work/script.txt" <<SCRIPT
# the launcher of reel3f, on the menu's bottom strip
tap 330 745
scene
# the tops category, top 3 in the option panel, swatch 22 (red), then the done view
tap 104 164
tap 1160 110
tap 791 528
tap 42 598
get body/tops/dress_3
screenshot $work/done.png
# the window follows a resize by exact fit
window 640 400
tick
screenshot $work/small.png
# the house advert, requested by those clicks, shows over the game once loaded
wait 2000
tick
screenshot $work/advert.png
# its close button takes it away again
tap 598 42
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
# Top 3 is drawn #e0a030; swatch 22 adds 255 to red. It stands 210 units right of its editing
# place, in the done view.
check("done.png", big, 599, 264, (255, 160, 48), "top 3 worn, tinted red, moved by the done view")
check("done.png", big, 1000, 300, (93, 49, 120), "option panel hidden: reel3f's backdrop shows")
check("done.png", big, 42, 598, (255, 208, 74), "the back button replaced the done button")
check("small.png", small, 299, 132, (255, 160, 48), "the same top, stretched to half size")
check("small.png", small, 500, 150, (93, 49, 120), "the same backdrop, stretched to half size")
check("advert.png", small, 613, 42, (255, 106, 138), "the advert's close button")
check("advert.png", small, 10, 390, (224, 140, 209), "the advert covers the menu strip")
check("closed.png", small, 299, 132, (255, 160, 48), "the game again once the advert closed")

if failures:
    print("click_through: " + "\n  ".join(["pixels do not match:"] + failures), file=sys.stderr)
    sys.exit(1)
print("click_through: all pixels match")
PY
