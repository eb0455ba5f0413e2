#!/usr/bin/env python3
"""Writes assets/scripts/demo_lap.txt: the key presses that drive the demo car
(assets/scenes/demo_one_car.json) round the test oval. The script is found by
replaying the game itself: at each decision time the demo runs headless up to
that moment, the car's drive read-out gives its distance from the centre line,
and a short steering tap is added that brings it back (a steering rule that
looks at where the car is heading). Runs are deterministic, so the finished
script drives the same lap every time.

    tools/make_demo_lap.py --exe build/vexa-racer [--seconds 40]
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
SCENE = os.path.join(ASSETS, "scenes", "demo_one_car.json")
OUT = os.path.join(ASSETS, "scripts", "demo_lap.txt")

FPS = 60          # the headless frame rate
SLOT = 0.05       # s between steering decisions
TAP = 0.034       # s a steering key is held (two frames)
READ = 0.05       # s between read-outs while the script is made
LOOK = 0.4        # s ahead the rule predicts the offset
DEAD = 0.03       # units of predicted offset that need no correction

LINE = re.compile(r"drive t=([\d.]+) lap=(\d+) .*speed=([\d.]+) offset=([-+\d.]+) heading=([-+\d.]+) surface=(\S+)")


def script_text(taps, header):
    lines = header + ["down UpArrow"]
    for t, key in taps:
        lines += ["at %.2f" % t, "down %s" % key, "at %.2f" % (t + TAP), "up %s" % key]
    return "\n".join(lines) + "\n"


def run(exe, scene, script, seconds, prefs):
    with open(script[0], "w") as fh:
        fh.write(script[1])
    frames = int(seconds * FPS) + 2
    out = subprocess.run([exe, "--headless", "--scene-file", scene, "--script", script[0], "--frames",
                          str(frames), "--prefs", prefs], capture_output=True, text=True, check=True).stdout
    return [(float(m.group(1)), int(m.group(2)), float(m.group(4)), m.group(6), float(m.group(3)), float(m.group(5)))
            for m in map(LINE.match, out.splitlines()) if m]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--seconds", type=float, default=40)
    ap.add_argument("--out", default=OUT)
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="demo_lap_")
    # The demo scene with a read-out every READ seconds.
    with open(SCENE) as fh:
        scene = json.load(fh)
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "DriveLog":
                c["interval"] = READ
    tune_scene = os.path.join(ASSETS, "scenes", "_demo_lap_tuning.json")
    with open(tune_scene, "w") as fh:
        json.dump(scene, fh)
    prefs = os.path.join(work, "prefs.db")
    script_file = os.path.join(work, "script.txt")
    header = ["# Written by tools/make_demo_lap.py: full throttle and short steering taps that keep",
              "# the demo car on the test oval's centre line for a lap. Run:",
              "#   vexa-racer --headless --scene-file assets/scenes/demo_one_car.json \\",
              "#     --script assets/scripts/demo_lap.txt --frames 2400"]
    taps = []
    try:
        t = 1.0
        while t < args.seconds:
            readings = run(args.exe, tune_scene, (script_file, script_text(taps, header)), t, prefs)
            now = [r for r in readings if r[0] <= t + 1e-6][-1:]
            if now and now[-1][1] >= 2:
                break  # the lap is done
            if now:
                _, _, offset, _, speed, heading = now[0]
                ahead = offset + LOOK * speed * math.sin(math.radians(heading))
                if ahead > DEAD:
                    taps.append((t, "LeftArrow"))
                elif ahead < -DEAD:
                    taps.append((t, "RightArrow"))
            t = round(t + SLOT, 3)
    finally:
        os.remove(tune_scene)
    with open(args.out, "w") as fh:
        fh.write(script_text(taps, header))
    readings = run(args.exe, SCENE, (script_file, script_text(taps, header)), args.seconds, prefs)
    worst = max(abs(r[2]) for r in readings if r[1] == 1)
    print("%s: %d taps, worst offset %.2f in lap 1, surfaces %s" %
          (args.out, len(taps), worst, sorted({r[3] for r in readings})))
    return 0


if __name__ == "__main__":
    sys.exit(main())
