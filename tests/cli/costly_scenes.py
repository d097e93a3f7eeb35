"""Scene files that ask for too much work (tests/support/costly_scenes.py, each a shipped doll
scene with content added) answered by `check`, `render` and the game: one FILE:LINE: problem and
exit 1 from check and render, and in the game an empty container with the next launcher working.
Each answer must come at once; the timeout only keeps a regression from hanging the suite."""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

BIN, SRC = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(SRC, "tests", "support"))
from costly_scenes import CLASSES, costly_scene  # noqa: E402

TIMEOUT = 120  # seconds, for sanitizer builds on a slow machine
GAME = "run\nclick /reel3f\nrun\nscene\nclick /reel4f\nrun\nscene\nscreenshot {png}\n"

failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def run(args, stdin=None):
    return subprocess.run([BIN, *args], input=stdin, capture_output=True, text=True,
                          timeout=TIMEOUT, errors="replace")


def one_problem(text, file):
    lines = text.splitlines()
    if len(lines) != 1 or not lines[0].startswith(file + ":"):
        return False
    line = lines[0][len(file) + 1:].split(":", 1)[0]
    return line.isdigit() and int(line) > 0


with tempfile.TemporaryDirectory() as tmp:
    base = open(os.path.join(SRC, "scenes", "reel3f.svg"), encoding="utf-8").read()
    game = os.path.join(tmp, "scenes")
    shutil.copytree(os.path.join(SRC, "scenes"), game, ignore=shutil.ignore_patterns("parts"))
    for name, what, *_ in CLASSES:
        svg = os.path.join(tmp, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(costly_scene(base, name, "ci"))

        r = run(["check", svg])
        expect(r.returncode == 1 and one_problem(r.stdout, svg) and not r.stderr,
               f"{name} ({what}): check gave {r.returncode}\n{r.stdout}{r.stderr}")

        png = os.path.join(tmp, name + ".png")
        r = run(["render", svg, "-o", png, "--size", "2560x1600"])
        expect(r.returncode == 1 and one_problem(r.stderr, svg) and not os.path.exists(png),
               f"{name} ({what}): render gave {r.returncode}\n{r.stderr}")

        shutil.copy(svg, os.path.join(game, "reel3f.svg"))
        r = run(["script", "--scenes", game, "-"], GAME.format(png=png))
        expect(r.returncode == 0 and r.stdout == "none\nreel4f\n" and os.path.exists(png),
               f"{name} ({what}): the game gave {r.returncode}\n{r.stdout}{r.stderr}")

    # Out of memory is one line and exit 1 too. Sanitizer builds reserve more address space than
    # any cap leaves, so only a plain build is capped.
    sanitized = b"libasan" in subprocess.run(["ldd", BIN], capture_output=True).stdout
    if not sanitized:
        big = os.path.join(tmp, "big.svg")
        with open(big, "w", encoding="utf-8") as f:
            f.write(costly_scene(base, "overdraw", "whole"))

        def cap():
            resource.setrlimit(resource.RLIMIT_AS, (120 << 20, 120 << 20))

        for args, stream in ((["check", big], "stdout"), (["render", big, "-o", big + ".png"],
                                                          "stderr")):
            r = subprocess.run([BIN, *args], capture_output=True, text=True, timeout=TIMEOUT,
                               preexec_fn=cap)
            out = getattr(r, stream)
            expect(r.returncode == 1 and out.count("\n") == 1 and out.startswith(big + ":") and
                   "not enough memory" in out,
                   f"{args[0]} without memory gave {r.returncode}\n{out}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(CLASSES)} kinds of costly scene refused by check, render and the game")
