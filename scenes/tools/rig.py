"""The doll rig of every variant, as the game defines it (dressup/variants.cpp, dressup/rig.cpp):
read from `dressup rig`, so the scene tools and the scene check never write it again. The binary
is $DRESSUP_BIN, else the default build's (tools/dev.sh build makes it)."""

import functools
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@functools.lru_cache(maxsize=None)
def variants():
    """{name: {"hair", "start": {"top", "bottom", "onePiece", ...}, "nodes": [{"path", "kind",
    "frames", "shown"}, ...]}} for every variant."""
    binary = os.environ.get("DRESSUP_BIN") or os.path.join(ROOT, "build", "bin", "dressup")
    if not os.access(binary, os.X_OK):
        raise SystemExit(f"{binary}: no dressup binary to read the rig from (tools/dev.sh build)")
    out = subprocess.run([binary, "rig"], check=True, capture_output=True, text=True).stdout
    return {v["name"]: v for v in json.loads(out)["variants"]}
