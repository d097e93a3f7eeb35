"""The idle section of bench/targets: `dressup play` under Xvfb at 1280x800, left alone on the
start scene as shipped (the backdrop and the menu animate), in its done view (confetti too), and
with every animation stopped. Reports the frames drawn and the share of one core used."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

IDLE_SECONDS = 10
SETTLE_SECONDS = 4  # the start scene loads and is drawn before the idle window starts
ANIMATED_SHARE = 0.03
STILL_SHARE = 0.01


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def find_child(root_pid, exe):
    """The process running `exe` below root_pid (xvfb-run starts it in a shell)."""
    for _ in range(100):
        parents = {}
        for name in os.listdir("/proc"):
            if name.isdigit():
                try:
                    with open("/proc/%s/stat" % name) as f:
                        parents[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    pass
        for pid in parents:
            p = pid
            while p in parents and p != root_pid and p > 1:
                p = parents[p]
            if p == root_pid and pid != root_pid:
                try:
                    if os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(exe):
                        return pid
                except OSError:
                    pass
        time.sleep(0.1)
    return None


def uptime():
    with open("/proc/uptime") as f:
        return float(f.read().split()[0])


def idle_play(play, scenes, script=None):
    """Frames drawn in all, whether one was drawn in the idle window, how many a second over the
    whole run, and the share of one core used in the idle window. A script's lines run one a
    tick from the start (comment lines wait a tick)."""
    env = dict(os.environ, DRESSUP_FRAME_STATS="1", SDL_AUDIODRIVER="dummy")
    log = tempfile.TemporaryFile(mode="w+")
    extra = []
    if script:
        lines = tempfile.NamedTemporaryFile(mode="w", suffix=".txt", delete=False)
        # long enough to outlast the measurement
        lines.write(script + "#\n" * 24 * (SETTLE_SECONDS + IDLE_SECONDS + 10))
        lines.close()
        extra = ["--script", lines.name]
    proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", play, "play",
                             "--scenes", scenes, "--window", "1280x800", "--ads", "none"] + extra,
                            env=env, stdout=log, stderr=log)
    pid = find_child(proc.pid, play)
    if pid is None:
        proc.kill()
        raise RuntimeError("dressup play did not start")
    try:
        with open("/proc/%d/stat" % pid) as f:
            started = int(f.read().rsplit(")", 1)[1].split()[19]) / os.sysconf("SC_CLK_TCK")
        time.sleep(SETTLE_SECONDS)
        t0, c0 = uptime(), cpu_ticks(pid)
        time.sleep(IDLE_SECONDS)
        c1, t1 = cpu_ticks(pid), uptime()
    finally:
        os.kill(pid, signal.SIGTERM)
        proc.wait(timeout=30)
        if script:
            os.unlink(extra[1])
    log.seek(0)
    text = log.read()
    m = re.search(r"frames drawn (\d+), last at (\d+) ms", text)
    if not m:
        raise RuntimeError("dressup play printed no frame stats:\n" + text)
    frames = int(m.group(1))
    last = started + int(m.group(2)) / 1000.0  # seconds of uptime, a little early at worst
    share = (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0)
    return frames, last >= t0 - 0.05, frames / (t1 - started), share


def still_scenes(scenes, into):
    """A copy of the scenes folder in which no clip plays."""
    shutil.copytree(scenes, into)
    for folder, _, files in os.walk(into):
        for name in files:
            if name.endswith(".svg"):
                path = os.path.join(folder, name)
                with open(path) as f:
                    text = f.read()
                text = re.sub(r' dressup:playing="true"( dressup:hold="\d+")?', "", text)
                with open(path, "w") as f:
                    f.write(text)


def rows(play, scenes):
    """(what, value, target, kind) rows for bench/targets."""
    out = []
    frames, _, rate, share = idle_play(play, scenes)
    out.append(("idle, animated: frames drawn a second", rate, None, "figure"))
    out.append(("idle, animated: share of one core", share, ANIMATED_SHARE, "share"))
    _, _, rate, share = idle_play(play, scenes, "run\n#\n#\nclick btns/ok\n")
    out.append(("idle, done view: frames drawn a second", rate, None, "figure"))
    out.append(("idle, done view: share of one core", share, ANIMATED_SHARE, "share"))
    with tempfile.TemporaryDirectory() as tmp:
        still = os.path.join(tmp, "scenes")
        still_scenes(scenes, still)
        frames, drew, _, share = idle_play(play, still)
    out.append(("idle, nothing animated: frames drawn in %d s" % IDLE_SECONDS, int(drew), 0, "count"))
    out.append(("idle, nothing animated: share of one core", share, STILL_SHARE, "share"))
    return out


if __name__ == "__main__":
    import sys
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    play = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bin", "dressup")
    for what, value, target, kind in rows(play, os.path.join(root, "scenes")):
        print(what, value, target, kind)
