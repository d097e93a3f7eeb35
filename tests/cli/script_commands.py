"""The headless driver's language on the shipped scenes: each case is a script and the lines it
must print, run through `dressup script` as an acceptance test would."""
import subprocess
import sys

BIN, SRC = sys.argv[1], sys.argv[2]
SCENES = SRC + "/scenes"


def run(script, *args):
    return subprocess.run([BIN, "script", "--scenes", SCENES, *args, "-"], input=script,
                          capture_output=True, text=True, timeout=60)


# (name, script, expected standard output). Lines of output only, in order.
CASES = [
    ("nothing is delivered before the first command",
     "scene\nrun\nscene\n",
     "none\nreel10f\n"),
    ("the stage starts at the design size, exact fit from the first tick",
     "stage\nwindow 680 800\nrun\ntick\nstage\n",
     "stage design=1360,800 window=1360,800 scale=1,1\n"
     "stage design=1360,800 window=680,800 scale=0.5,1\n"),
    ("a swatch colours the worn top; cl holds the row",
     "run\ncl\nclick btns/dress_1\nclick brder/dress_1_3\nclick brder/c_22\n"
     "get body/tops/dress_3\ncl\n",
     "cl=0,0,0\nbody/tops/dress_3 visible=1 frame=0 tint=255,0,0 x=0 y=0 scale=1,1\n"
     "cl=255,0,0\n"),
    ("a hidden node takes no click",
     "run\nclick brder/dress_2_1\nget body/bottoms/dress_1\n",
     "hidden brder/dress_2_1\nbody/bottoms/dress_1 visible=0 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"),
    ("mute and unmute through the sound buttons",
     "run\nvolume\nclick _on\nvolume\nclick _on\nclick _stop\nvolume\n",
     "volume=1\nvolume=0\nhidden _on\nvolume=1\n"),
    ("a launcher switches the scene and runs the advert trigger once",
     "run\nads\nclick btns/dress_1\nads\nclick /reel3f\nads\nscene\nrun\nscene\n",
     "ads init=0 setup=0 subscribe=0 request=0 load=0 show=0\n"
     "ads init=0 setup=0 subscribe=0 request=0 load=0 show=0\n"
     "ads init=1 setup=1 subscribe=1 request=1 load=1 show=0\n"
     "none\nreel3f\n"),
    ("a loaded interstitial shows; another ad type shows nothing",
     "run\nclick /reel2f\nrun\nad-event banner\nrun\nads\nad-fill\nrun\nads\n",
     "ads init=1 setup=1 subscribe=1 request=1 load=1 show=0\n"
     "ads init=1 setup=1 subscribe=1 request=1 load=1 show=1\n"),
    ("a failing step is absorbed and the click goes on",
     "run\nad-fail init\nclick /reel4f\nrun\nscene\nads\n",
     "reel4f\nads init=1 setup=0 subscribe=0 request=0 load=0 show=0\n"),
    ("play1 leaves every loaded scene",
     "run\nget /reel\n",
     "/reel visible=1 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"),
    ("the music plays, and stops with the scene",
     "run\nsounds\nclick /reel5f\nsounds\nrun\nsounds\n",
     "sounds playing=1\nsounds playing=0\nsounds playing=1\n"),
    ("variant B played: zoom, done view, the pant rules, accessory 1 with its second node, a "
     "scripted shuffle",
     "run\nclick /reel4f\nrun\nclick btns/plus\nclick btns/plus\nclick btns/plus\nget body\n"
     "click btns/ok\nget body\nget brder\nclick brder/c_3\nclick btns/for_back\nget body\n"
     "click btns/dress_2\nclick brder/dress_2_4\nget body/pant\nclick body/tops/dress_1\n"
     "get body/pant\nclick btns/accs\nclick brder/c_48\nget body/accs_7\n"
     "draws 0 0 0 0 0 0 0\nclick btns/shuffle\nget body/tops/dress_1\nget body/accs_7\n"
     "get body/pant\nclick _on\nvolume\n",
     "body visible=1 frame=0 tint=0,0,0 x=470 y=142 scale=1.5500000000000003,1.5500000000000003\n"
     "body visible=1 frame=0 tint=0,0,0 x=680 y=142 scale=1.5500000000000003,1.5500000000000003\n"
     "brder visible=0 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "hidden brder/c_3\n"
     "body visible=1 frame=0 tint=0,0,0 x=470 y=142 scale=1.5500000000000003,1.5500000000000003\n"
     "body/pant visible=0 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/pant visible=1 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/accs_7 visible=1 frame=0 tint=64,220,208 x=0 y=0 scale=1,1\n"
     "body/tops/dress_1 visible=1 frame=0 tint=-48,242,244 x=0 y=0 scale=1,1\n"
     "body/accs_7 visible=1 frame=0 tint=64,220,208 x=0 y=0 scale=1,1\n"
     "body/pant visible=0 frame=0 tint=-90,-143,71 x=0 y=0 scale=1,1\n"
     "volume=0\n"),
    ("variant C starts in one-piece 4; a top picked over it hides pant, taking it off shows pant",
     "run\nclick /reel7f\nrun\nget body/dress_3/dress_4\nget body/dress_3/dress_1\n"
     "click btns/dress_1\nclick brder/dress_1_2\nget body/pant\nclick body/tops/dress_2\n"
     "get body/pant\nget body/dress_3/dress_4\n",
     "body/dress_3/dress_4 visible=1 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/dress_3/dress_1 visible=0 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/pant visible=0 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/pant visible=1 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/dress_3/dress_4 visible=1 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"),
    ("variant A: the hair colour reaches the eyebrows; hairstyles and highlight frames follow",
     "run\nclick /reel1f\nrun\nclick brder/c_20\nget body/eyebrows\nclick brder/bang03\n"
     "click brder/hair04\nget body/bang/hair_3\nget body/hair_hl\nget body/bang_hl\n",
     "body/eyebrows visible=1 frame=0 tint=0,0,255 x=0 y=0 scale=1,1\n"
     "body/bang/hair_3 visible=1 frame=0 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/hair_hl visible=1 frame=4 tint=0,0,0 x=0 y=0 scale=1,1\n"
     "body/bang_hl visible=1 frame=3 tint=0,0,0 x=0 y=0 scale=1,1\n"),
    ("a tap goes through the stage mapping and hit testing",
     "run\nwindow 680 400\ntick\ntap 67 147\nget brder/dress_1_1\ntap 361 359\nrun\nscene\n",
     "tap btns/dress_1\nbrder/dress_1_1 visible=1 frame=0 tint=0,0,0 x=260 y=82 scale=1,1\n"
     "tap /reel3f\nreel3f\n"),
    ("zoom steps by 0.1 from the laid-out scale",
     "run\nclick btns/plus\nclick btns/plus\nclick btns/plus\nget body\n",
     None),
]

# The same with the house advert: it covers the game after its delay until its close button.
HOUSE_CASES = [
    ("the house advert comes two minutes after the first launcher tap and takes the taps until "
     "it is closed",
     "run\nclick /reel2f\nrun\nwait 120000\nclick btns/dress_1\nwait 1600\nget /close\ntap 40 760\n"
     "click /close\nrun\ntap 40 760\n",
     "/close visible=1 frame=0 tint=0,0,0 x=1268 y=84 scale=1,1\ntap /\ntap btns/backs\n"),
    ("a click on the game or the menu under the advert is blocked; its close button is not",
     "run\nclick /reel2f\nrun\nwait 120000\nclick btns/dress_1\nwait 1600\nclick btns/dress_1\n"
     "click /reel3f\nclick brder/dress_2_1\nclick /close\nclick btns/dress_2\nscene\n"
     "get brder/dress_2_1\n",
     "blocked btns/dress_1\nblocked /reel3f\nhidden brder/dress_2_1\nreel2f\n"
     "brder/dress_2_1 visible=1 frame=0 tint=0,0,0 x=260 y=82 scale=1,1\n"),
]

# Scripts that must stop with exit status 1 and name the line.
ERRORS = [
    ("unknown command", "run\nfly away\n", "line 2"),
    ("malformed argument", "tick many\n", "line 1"),
    ("draw out of range", "draws 1\n", "line 1"),
    ("path that names no node", "run\n\n# comment\nget body/nothing\n", "line 4"),
]


def main():
    failures = 0
    cases = [(c, ()) for c in CASES] + [(c, ("--ads", "house")) for c in HOUSE_CASES]
    for (name, script, expected), args in cases:
        result = run(script, *args)
        ok = result.returncode == 0 and (expected is None or result.stdout == expected)
        if not ok:
            failures += 1
            print(f"FAIL {name}\n  script: {script!r}\n  expected: {expected!r}\n"
                  f"  got: {result.stdout!r}\n  stderr: {result.stderr!r}")
    for name, script, where in ERRORS:
        result = run(script)
        if result.returncode != 1 or where not in result.stderr:
            failures += 1
            print(f"FAIL {name}: status {result.returncode}, stderr {result.stderr!r}")
    total = len(cases) + len(ERRORS)
    print(f"{total - failures} passed, {failures} failed")
    sys.exit(1 if failures else 0)


main()
