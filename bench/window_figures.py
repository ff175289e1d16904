#!/usr/bin/env python3
"""The game as players get it: in a real X server (Xvfb), on the renderer the window picks and on
the graphics card's path, timed frame by frame.

    bench/window_figures.py [BUILD-DIR] [--runs N] [--cores A,B]

BUILD-DIR is a build tree with the `guildhall` executable (default build/bench; the bench and release presets
are optimised). Starts Xvfb on a display no other server holds (it picks one itself), plays
through `guildhall --autoplay N --window --frame-log FILE`, and stops it again. For each path
(`auto`, which is the cpu path on a machine without a graphics card, and `--renderer gpu`, SDL's
OpenGL renderer, on Mesa's software GL here as the stand-in for a card) it measures:

- one played day at 540 x 960 and at 1080 x 1920, the process on two cores and on one
  (`taskset`): the frames over 16.7 ms of wall time after the first frame shown (the frames up to
  it are the launch, told apart by the frame log's "# first-shown-frame"), their share, the worst
  frame, the day's length in wall seconds;
- the resident memory after ten played days at both sizes (two cores, the runs side by side);
- launch to the first frame shown (`--bench-first-frame`, from before the process starts).

bench/figures prints these beside the offscreen figures; run alone, this prints its own table.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PATHS = ("auto", "gpu")
SIZES = ((540, 960), (1080, 1920))
BUDGET_MS = 16.7
SEED = 11


def progress(text):
    sys.stderr.write(text + "\n")
    sys.stderr.flush()


class Xvfb:
    """An X server of its own, on the first display free (Xvfb's -displayfd picks it)."""

    def __init__(self):
        self.process = None
        self.display = None

    def __enter__(self):
        if shutil.which("Xvfb") is None:
            raise RuntimeError("Xvfb is missing: scripts/setup installs it (Debian's xvfb)")
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1200x2000x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        # The server writes its display's number once it accepts clients.
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def cores_of(asked):
    """Two cores of this process's own (the last two, or the ones asked for) and the first of them."""
    if asked:
        two = [int(c) for c in asked.split(",")][:2]
    else:
        two = sorted(os.sched_getaffinity(0))[-2:]
    return {"2 cores": ",".join(map(str, two)), "1 core": str(two[0])}


def read_log(file):
    """Each frame's wall time, its thread's processor time (game and drawing), and the notes."""
    walls, cpus, notes = [], [], {}
    with open(file) as log:
        for line in log:
            if line.startswith("#"):
                words = line[1:].split()
                if len(words) == 2:
                    notes[words[0]] = words[1]
                continue
            words = line.split()
            if len(words) >= 4:
                walls.append(float(words[3]))
                cpus.append(float(words[1]) + float(words[2]))
    return walls, cpus, notes


def play(exe, display, path, size, cores, days):
    """Days played by the simulated player in the window; the figures of its frame log."""
    with tempfile.TemporaryDirectory(prefix="guildhall-window-figures-") as folder:
        log = os.path.join(folder, "frames.log")
        args = ["taskset", "-c", cores, exe, "--autoplay", str(days), "--seed", str(SEED), "--window", "--renderer",
                path, "--width", str(size[0]), "--height", str(size[1]), "--frame-log", log, "--data-dir",
                os.path.join(folder, "data")]
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("SDL_RENDER_DRIVER", None)
        started = time.monotonic()
        done = subprocess.run(args, capture_output=True, text=True, env=env)
        seconds = time.monotonic() - started
        if done.returncode != 0:
            progress(f"{' '.join(args)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
            return None
        walls, cpus, notes = read_log(log)
    renderer = re.search(r"Renderer: (\w+) path, SDL's (\S+) renderer", done.stderr)
    # The frames up to the first one shown are the launch (measured on its own below); the
    # budget is for every frame the player sees after it.
    first = int(notes.get("first-shown-frame", "1"))
    played = walls[first:]
    over = sum(1 for w in played if w > BUDGET_MS)
    # On a machine busy with other work a frame may wait for a core: its own thread's processor
    # time does not (on one core it is all the frame's work; on two, the bands drawn beside it
    # are not counted).
    over_cpu = sum(1 for c in cpus[first:] if c > BUDGET_MS)
    return {
        "over cpu": over_cpu,
        "frames": len(played),
        "over": over,
        "share": 100.0 * over / len(played) if played else None,
        "worst": max(played) if played else None,
        "first": first,
        "launch frames": sum(walls[:first]),
        "seconds": seconds,
        "resident": int(notes["resident-kb"]) / 1024.0 if "resident-kb" in notes else None,
        "renderer": f"{renderer.group(1)} path, SDL's {renderer.group(2)}" if renderer else "?",
    }


def launch(exe, display, path, folder):
    """Launch to the first frame shown, from just before the process starts, in ms."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_RENDER_DRIVER", None)
    started = time.monotonic_ns()
    done = subprocess.run([exe, "--bench-first-frame", "--renderer", path, "--data-dir", folder, "--seed", "1",
                           "--width", "540", "--height", "960"], capture_output=True, text=True, env=env)
    shown = re.search(r"^first-frame-monotonic-ns (\d+)", done.stdout, re.M)
    frames = re.search(r"^first-frame-shown (\d+)", done.stdout, re.M)
    resident = re.search(r"^resident-kb (\d+)", done.stdout, re.M)
    if done.returncode != 0 or not shown:
        progress(f"launch on {path} failed ({done.returncode}): {done.stderr[-1000:]}")
        return None
    return {"ms": (int(shown.group(1)) - started) / 1e6, "frame": int(frames.group(1)) if frames else None,
            "resident": int(resident.group(1)) / 1024.0 if resident else None}


def measure(build, runs=3, cores_spec=None, add=None):
    """Every real-window figure, `runs` times; each goes to add(group, name, values, unit)."""
    exe = os.path.join(build, "src", "app", "guildhall")
    if not os.path.exists(exe):
        sys.exit(f"{exe} is missing: cmake --preset bench && cmake --build --preset bench")
    cores = cores_of(cores_spec)
    rows = []
    add = add or (lambda *row: rows.append(row))
    with Xvfb() as server:
        progress(f"Xvfb on display {server.display}; two cores {cores['2 cores']}, one core {cores['1 core']}")
        days = {}
        for i in range(runs):
            for path in PATHS:
                for size in SIZES:
                    for label, cpus in cores.items():
                        progress(f"real window, run {i + 1} of {runs}: one day, {path}, {size[0]}x{size[1]}, {label}")
                        out = play(exe, server.display, path, size, cpus, 1)
                        days.setdefault((path, size, label), []).append(out)
                        if out:
                            progress(f"  {out['over']} of {out['frames']} frames over {BUDGET_MS} ms, worst "
                                     f"{out['worst']:.1f} ms, {out['seconds']:.1f} s ({out['renderer']})")
        for (path, size, label), outs in days.items():
            outs = [o for o in outs if o]
            picked = outs[0]["renderer"] if outs else "?"
            group = f"real window (Xvfb), one played day, {size[0]}x{size[1]}, {label}, --renderer {path} ({picked})"
            add(group, "frames over 16.7 ms of wall", [o["over"] for o in outs], "")
            add(group, "share of frames over 16.7 ms", [o["share"] for o in outs], "%")
            add(group, "frames over 16.7 ms of the frame thread's CPU", [o["over cpu"] for o in outs], "")
            add(group, "worst frame, wall", [o["worst"] for o in outs], "ms")
            add(group, "frames after the first shown", [o["frames"] for o in outs], "")
            add(group, "first frame shown", [o["first"] for o in outs], "")
            add(group, "frames up to it, wall", [o["launch frames"] for o in outs], "ms")
            add(group, "the day's wall time", [o["seconds"] for o in outs], "s")
        # The day's length and the frames over on the gpu path as ratios of the auto path's, run by run.
        for size in SIZES:
            for label in cores:
                auto, gpu = days.get(("auto", size, label), []), days.get(("gpu", size, label), [])
                pairs = [(a, g) for a, g in zip(auto, gpu) if a and g]
                add(f"real window (Xvfb), --renderer gpu / auto, {size[0]}x{size[1]}, {label}",
                    "the day's wall time, gpu / auto", [g["seconds"] / a["seconds"] for a, g in pairs], "x")
                add(f"real window (Xvfb), --renderer gpu / auto, {size[0]}x{size[1]}, {label}",
                    "worst frame, gpu / auto", [g["worst"] / a["worst"] for a, g in pairs], "x")

        progress("real window: ten played days on each path at each size, side by side (a few minutes)")
        jobs = [(path, size) for path in PATHS for size in SIZES]
        with ThreadPoolExecutor(len(jobs)) as pool:
            tens = list(pool.map(lambda job: play(exe, server.display, job[0], job[1], cores["2 cores"], 10), jobs))
        for (path, size), out in zip(jobs, tens):
            add(f"real window (Xvfb), ten played days side by side, 2 cores",
                f"resident memory, --renderer {path}, {size[0]}x{size[1]}", [out["resident"]] if out else [], "MB")

        for path in PATHS:
            progress(f"real window: launch to the first frame shown, {path}")
            with tempfile.TemporaryDirectory(prefix="guildhall-window-launch-") as folder:
                launch(exe, server.display, path, folder)  # the brand-new guild's first start, not counted
                outs = [launch(exe, server.display, path, folder) for _ in range(max(runs, 5))]
            outs = [o for o in outs if o]
            group = f"real window (Xvfb), launch, 540x960, --renderer {path}"
            add(group, "launch to the first frame shown", [o["ms"] for o in outs], "ms")
            add(group, "frames held back before it", [o["frame"] - 1 for o in outs if o["frame"]], "")
            add(group, "resident memory at the first frame shown", [o["resident"] for o in outs], "MB")
    return rows


def table(rows):
    print(f"{'figure':58s} {'min':>10s} {'median':>10s}  runs")
    group = None
    for g, name, values, unit in rows:
        values = [v for v in values if v is not None]
        if g != group:
            print(f"\n{g}")
            group = g
        if not values:
            print(f"  {name:56s} {'-':>10s} {'-':>10s}  (not measured)")
            continue
        shown = " ".join(f"{v:.4g}" for v in values)
        print(f"  {name:56s} {min(values):10.3f} {statistics.median(values):10.3f}  {unit:3s} [{shown}]")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    runs, cores = 1, None
    if "--runs" in arguments:
        at = arguments.index("--runs")
        runs = int(arguments[at + 1])
        del arguments[at:at + 2]
    if "--cores" in arguments:
        at = arguments.index("--cores")
        cores = arguments[at + 1]
        del arguments[at:at + 2]
    build = arguments[0] if arguments else os.path.join(ROOT, "build", "bench")
    table(measure(build, runs, cores))
