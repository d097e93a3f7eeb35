"""Scenes folders with something wrong where the game opens a file (a FIFO, a symlink out of the
folder, a scene of the wrong class, a missing start scene or sound), and driver input at its
edges: `check DIR` names the problem, the game neither hangs nor starts broken, the driver
answers with one short error. The timeout only keeps a regression from hanging the suite."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

BIN, SRC = sys.argv[1], sys.argv[2]
TIMEOUT = 60
failures = []


def expect(ok, what, r=None):
    if not ok:
        failures.append(what + (f"\n  exit {r.returncode}\n  out: {r.stdout[:2000]}\n"
                                f"  err: {r.stderr[:2000]}" if r else ""))


def run(args, stdin=""):
    try:
        return subprocess.run([BIN, *args], input=stdin, capture_output=True, text=True,
                              timeout=TIMEOUT, errors="replace")
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(args, -1, "", "timed out")


def fresh(tmp, name):
    folder = os.path.join(tmp, name)
    shutil.copytree(os.path.join(SRC, "scenes"), folder, ignore=shutil.ignore_patterns("parts"))
    return folder


def fifo(path):
    os.remove(path)
    os.mkfifo(path)


def replace_text(path, old, new):
    text = open(path, encoding="utf-8").read()
    assert old in text, old
    open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))


# Every sound the doll scene reel3f names, music and presses: whichever the script plays.
NAMED = sorted(set(re.findall(r'dressup:(?:sound|music)="([^"]+)"',
                              open(os.path.join(SRC, "scenes", "reel3f.svg")).read())))
assert NAMED, "reel3f names no sound"


def fifo_sounds(folder):
    for name in NAMED:
        fifo(os.path.join(folder, "sounds", name))


LAUNCH = "run\nclick /reel3f\nrun\nscene\nclick /reel4f\nrun\nscene\n"

with tempfile.TemporaryDirectory() as tmp:
    outside = os.path.join(tmp, "outside.svg")
    shutil.copy(os.path.join(SRC, "scenes", "reel3f.svg"), outside)

    # (name, change to a fresh folder, line check DIR must print, script, output, exit status)
    # A line of None: check passes. Output of None: not compared.
    cases = [
        ("a FIFO where a doll scene belongs",
         lambda d: fifo(os.path.join(d, "reel3f.svg")),
         "/reel3f.svg: not a regular file", LAUNCH, "none\nreel4f\n", 0),
        ("a symlink out of the folder where a doll scene belongs",
         lambda d: (os.remove(os.path.join(d, "reel3f.svg")),
                    os.symlink(outside, os.path.join(d, "reel3f.svg"))),
         "/reel3f.svg: resolves outside the folder", LAUNCH, "none\nreel4f\n", 0),
        ("a FIFO where a sound belongs", fifo_sounds, f"/sounds/{NAMED[0]}: not a regular file",
         "run\nclick /reel3f\nrun\nclick btns/dress_1\nsounds\nscene\n", None, 0),
        ("a FIFO where the advert belongs",
         lambda d: fifo(os.path.join(d, "ads", "house.svg")),
         "/ads/house.svg: not a regular file",
         "run\nclick /reel3f\nwait 5000\nrun\nclick btns/dress_1\nwait 5000\nrun\nscene\n",
         "reel3f\n", 0),
        ("a FIFO where the menu belongs",
         lambda d: fifo(os.path.join(d, "menu.svg")),
         "/menu.svg: not a regular file", "", "", 1),
        ("the house advert as the menu",
         lambda d: shutil.copy(os.path.join(d, "ads", "house.svg"), os.path.join(d, "menu.svg")),
         "/menu.svg:2: the root class is HouseAd, not Reel", "", "", 1),
        ("a doll scene as the menu",
         lambda d: shutil.copy(os.path.join(d, "reel1f.svg"), os.path.join(d, "menu.svg")),
         "/menu.svg:2: the root class is Vanity, not Reel", "", "", 1),
        ("a doll scene as the advert",
         lambda d: shutil.copy(os.path.join(d, "reel1f.svg"), os.path.join(d, "ads", "house.svg")),
         "/ads/house.svg:2: the root class is Vanity, not HouseAd", None, None, 0),
        ("no start scene",
         lambda d: os.remove(os.path.join(d, "reel10f.svg")),
         "/reel10f.svg: no such file", "run\nscene\nclick /reel4f\nrun\nscene\n",
         "none\nreel4f\n", 0),
        ("a sound no file has",
         lambda d: replace_text(os.path.join(d, "reel5f.svg"), 'dressup:music="',
                                'dressup:music="nowhere'),
         "/reel5f.svg:2: sound \"nowhere", None, None, 0),
        ("an outer scene larger than any window",
         lambda d: replace_text(os.path.join(d, "menu.svg"), 'viewBox="0 0 1360 800"',
                                'viewBox="0 0 30000 30000"'),
         "/menu.svg:2: the design size 30000x30000 is not from 1 to 16384", "", "", 1),
        ("an outer scene smaller than a pixel",
         lambda d: replace_text(os.path.join(d, "menu.svg"), 'viewBox="0 0 1360 800"',
                                'viewBox="0 0 0.5 0.5"'),
         "/menu.svg:2: the design size 0.5x0.5 is not from 1 to 16384", "", "", 1),
    ]
    for i, (name, change, line, script, output, status) in enumerate(cases):
        folder = fresh(tmp, f"case{i}")
        change(folder)
        r = run(["check", folder])
        if line is None:
            expect(r.returncode == 0 and r.stdout == "", f"{name}: check DIR", r)
        else:
            expect(r.returncode == 1 and line in r.stdout and folder + line in r.stdout,
                   f"{name}: check DIR should say {line!r}", r)
        if script is None:
            continue
        r = run(["script", "--ads", "house", "--scenes", folder, "-"], script)
        expect(r.returncode == status and (output is None or r.stdout == output),
               f"{name}: the game", r)

    # The driver at its edges.
    scenes = os.path.join(SRC, "scenes")
    # Timers set near the clock's end (the advert's delay, a press sound's length) wrap nowhere.
    r = run(["script", "--ads", "house", "--scenes", scenes, "-"],
            "wait 9223372036854775807\nwait 1\nrun\nclick /reel3f\nrun\nclick btns/dress_1\n"
            "wait 5000\nrun\nclick btns/dress_1\nrun\nscene\nsounds\n")
    expect(r.returncode == 0 and r.stdout.startswith("reel3f\n"), "the clock at its end", r)
    r = run(["script", "--scenes", scenes, scenes])
    expect(r.returncode == 1 and "is a folder" in r.stderr, "a folder as the script", r)
    r = run(["script", "--scenes", scenes, "-"], "x" * 10_000_000 + "\n")
    expect(r.returncode == 1 and len(r.stderr) < 200 and "10000000 characters" in r.stderr,
           "a long unknown command", r)
    pipe = os.path.join(tmp, "fifo.png")
    os.mkfifo(pipe)
    r = run(["script", "--scenes", scenes, "-"], f"run\nscreenshot {pipe}\n")
    expect(r.returncode == 1 and "a FIFO that nobody reads" in r.stderr, "a screenshot to a FIFO",
           r)
    r = run(["render", os.path.join(scenes, "reel1f.svg"), "-o", pipe])
    expect(r.returncode == 1 and "a FIFO that nobody reads" in r.stderr, "render -o a FIFO", r)
    r = run(["render", pipe, "-o", os.path.join(tmp, "out.png")])
    expect(r.returncode == 1 and "not a regular file" in r.stderr, "render of a FIFO", r)

if failures:
    print("\n\n".join(failures))
    sys.exit(1)
print("every hostile folder and driver edge answered")
