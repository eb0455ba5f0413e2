#!/usr/bin/env python3
"""Races every AI-only combination of track, field size, difficulty and seed
headlessly and checks that the AI drives well: every car finishes, no car
respawns more than a few times, no time is missing or not finite, and Expert
laps faster than Easy. Prints a summary and exits 1 when a check fails.

    tools/race_sweep.py [--exe build/vexa-racer] [--jobs 6] [--seeds 1-20]
                        [--cars 4,20] [--laps 3] [--tracks Track01,...]

Also per circuit: a Medium lap takes 35-70 s and Expert laps faster than Easy. The seeds
default to $VEXA_SWEEP_SEEDS, else 1-20; `cmake --build build --target sweep` runs it.
"""
import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys
import tempfile
from collections import defaultdict

DIFFICULTIES = ["Easy", "Medium", "Expert"]


def seed_list(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-")
            out.extend(range(int(lo), int(hi) + 1))
        else:
            out.append(int(part))
    return out


def run_one(exe, assets, prefs_dir, track, cars, difficulty, seed, laps):
    prefs = os.path.join(prefs_dir, f"{track}_{cars}_{difficulty}_{seed}.sqlite")
    cmd = [exe, "race", "--track", track, "--players", "0", "--cars", str(cars), "--difficulty", difficulty,
           "--laps", str(laps), "--seed", str(seed), "--json", "--prefs", prefs]
    if assets:
        cmd += ["--assets", assets]
    p = subprocess.run(cmd, capture_output=True, text=True)  # no shell: the arguments are passed as given
    key = (track, cars, difficulty, seed)
    if p.returncode != 0:
        return key, None, f"exit {p.returncode}: {p.stderr.strip().splitlines()[-1:] }"
    try:
        return key, json.loads(p.stdout), None
    except json.JSONDecodeError as e:
        return key, None, f"bad JSON: {e}"


def finite(x):
    return isinstance(x, (int, float)) and math.isfinite(x)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap.add_argument("--exe", default=os.environ.get("VEXA_EXE", os.path.join(root, "build", "vexa-racer")))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--seeds", default=os.environ.get("VEXA_SWEEP_SEEDS", "1-20"))
    ap.add_argument("--cars", default="4,20")
    ap.add_argument("--laps", type=int, default=3)
    ap.add_argument("--difficulties", default=",".join(DIFFICULTIES))
    ap.add_argument("--tracks", default="")
    ap.add_argument("--assets", default="", help="assets folder (default: the game's own)")
    ap.add_argument("--max-respawns", type=int, default=3, help="per car and race")
    ap.add_argument("--save", default="", help="also write every race's JSON here, one a line")
    ap.add_argument("--from", dest="saved_file", default="", help="summarise races saved with --save instead")
    args = ap.parse_args()
    jobs = max(1, min(args.jobs, 6))

    if args.saved_file:
        docs = [json.loads(line) for line in open(args.saved_file)]
        results = [((d["track"], len(d["cars"]), d["difficulty"], d["seed"]), d, None) for d in docs]
        tracks = sorted({d["track"] for d in docs})
    else:
        results = None
    tracks = tracks if results is not None else args.tracks.split(",") if args.tracks else subprocess.run(
        [args.exe, "race", "--list-tracks"], capture_output=True, text=True, check=True).stdout.split()
    combos = [(t, int(c), d, s) for t in tracks for c in args.cars.split(",")
              for d in args.difficulties.split(",") for s in seed_list(args.seeds)]
    if results is None:
        print(f"{len(combos)} races on {jobs} processes", flush=True)

    failures = []
    cars_total = cars_finished = 0
    max_respawns = (0, None)
    laps_by_difficulty = defaultdict(list)
    laps_by_track_difficulty = defaultdict(list)
    flying = defaultdict(list)  # (track, cars, difficulty, slot) -> laps after the first
    respawns_by_track = defaultdict(int)
    most_respawns_by_track = defaultdict(int)  # most for one car in one race
    slowest_by_track = defaultdict(float)      # the slowest finishing car's race time
    wrong_way_by_track = defaultdict(int)      # times a car faced or drove against the route for over 3 s
    longest_wrong_way_by_track = defaultdict(float)
    wall = 0.0
    saved = open(args.save, "w") if args.save else None
    with tempfile.TemporaryDirectory(prefix="vexa_sweep_") as prefs_dir, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        if results is None:
            futures = [pool.submit(run_one, args.exe, args.assets, prefs_dir, *c, args.laps) for c in combos]
            outcomes = (f.result() for f in concurrent.futures.as_completed(futures))
        else:
            outcomes = iter(results)
        for n, (key, doc, error) in enumerate(outcomes, 1):
            track, cars, difficulty, seed = key
            name = f"{track} cars {cars} {difficulty} seed {seed}"
            if error:
                failures.append(f"{name}: {error}")
                continue
            if saved:
                saved.write(json.dumps(doc) + "\n")
            wall += doc.get("wall_seconds", 0)
            for car in doc["cars"]:
                cars_total += 1
                if car["finished"]:
                    cars_finished += 1
                else:
                    failures.append(f"{name}: slot {car['slot']} did not finish")
                if car["finished"] and not finite(car["time"]):
                    failures.append(f"{name}: slot {car['slot']} has time {car['time']}")
                for t in car["lap_times"]:
                    if not finite(t):
                        failures.append(f"{name}: slot {car['slot']} has a lap time {t}")
                    else:
                        laps_by_difficulty[difficulty].append(t)
                        laps_by_track_difficulty[(track, difficulty)].append(t)
                for t in car["lap_times"][1:]:
                    if finite(t):
                        flying[(track, cars, difficulty, car["slot"])].append(t)
                respawns_by_track[track] += car["respawns"]
                wrong_way_by_track[track] += car.get("wrong_way_over_3s", 0)
                longest_wrong_way_by_track[track] = max(longest_wrong_way_by_track[track],
                                                        car.get("wrong_way_longest", 0))
                most_respawns_by_track[track] = max(most_respawns_by_track[track], car["respawns"])
                if car["finished"] and finite(car["time"]):
                    slowest_by_track[track] = max(slowest_by_track[track], car["time"])
                if car["respawns"] > max_respawns[0]:
                    max_respawns = (car["respawns"], f"{name} slot {car['slot']}")
                if car["respawns"] > args.max_respawns:
                    failures.append(f"{name}: slot {car['slot']} respawned {car['respawns']} times")
            if n % 50 == 0:
                print(f"  {n}/{len(combos)} done", flush=True)

    def mean(v):
        return sum(v) / len(v) if v else float("nan")

    print(f"cars finished: {cars_finished}/{cars_total}"
          f" ({100.0 * cars_finished / max(1, cars_total):.2f}%)")
    print(f"most respawns of one car in one race: {max_respawns[0]} ({max_respawns[1]})")
    print("respawns per track: " + ", ".join(f"{t} {respawns_by_track[t]}" for t in tracks))
    print("mean lap time by difficulty: " +
          ", ".join(f"{d} {mean(laps_by_difficulty[d]):.3f} s" for d in DIFFICULTIES if laps_by_difficulty[d]))
    # Precision: how much one slot's flying laps (lap 2 on) vary from seed to seed, relative to
    # their mean. Traffic in a full field hides the driver, so the check uses the smallest field.
    spread_by_field = {}
    for field in sorted({k[1] for k in flying}):
        spread = {}
        for d in DIFFICULTIES:
            parts = []
            for (t, n, dd, slot), v in flying.items():
                if n == field and dd == d and len(v) > 1:
                    m = mean(v)
                    parts.append(math.sqrt(sum((x - m) ** 2 for x in v) / (len(v) - 1)) / m)
            if parts:
                spread[d] = mean(parts)
        spread_by_field[field] = spread
        print(f"flying-lap spread per slot, {field} cars: " +
              ", ".join(f"{d} {100 * spread[d]:.2f}%" for d in DIFFICULTIES if d in spread))
    spread = spread_by_field[min(spread_by_field)] if spread_by_field else {}
    print("per circuit: mean lap by difficulty (s), respawns (all cars / most for one car), slowest car (s),"
          " wrong way (times over 3 s / longest s)")
    for t in tracks:
        laps = {d: mean(laps_by_track_difficulty[(t, d)]) for d in DIFFICULTIES if laps_by_track_difficulty[(t, d)]}
        row = "  ".join(f"{d} {v:6.2f}" for d, v in laps.items())
        print(f"  {t}: {row}  respawns {respawns_by_track[t]} / {most_respawns_by_track[t]}"
              f"  slowest {slowest_by_track[t]:.1f}"
              f"  wrong way {wrong_way_by_track[t]} / {longest_wrong_way_by_track[t]:.1f}")
        if "Medium" in laps and not 35 <= laps["Medium"] <= 70:
            failures.append(f"{t}: a Medium lap takes {laps['Medium']:.1f} s, not 35-70")
        if "Easy" in laps and "Expert" in laps and not laps["Expert"] < laps["Easy"]:
            failures.append(f"{t}: Expert does not lap faster than Easy")
    print(f"wrong way for over 3 s: {sum(wrong_way_by_track.values())} times")
    print(f"simulation wall time (sum over races): {wall:.1f} s")
    if laps_by_difficulty["Easy"] and laps_by_difficulty["Expert"] and \
            not mean(laps_by_difficulty["Expert"]) < mean(laps_by_difficulty["Easy"]):
        failures.append("Expert does not lap faster than Easy")
    if "Easy" in spread and "Expert" in spread and not spread["Expert"] < spread["Easy"]:
        failures.append("Expert laps are not more even than Easy's")
    for line in failures[:40]:
        print("FAIL " + line)
    if len(failures) > 40:
        print(f"... and {len(failures) - 40} more")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
