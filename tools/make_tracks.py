#!/usr/bin/env python3
"""Writes the carousel's track layouts (assets/tracks/trackNN.json) from turtle
descriptions: straights and arcs with optional climbs. Run it again after
changing a description; the JSON files are what the game reads."""
import json
import math
import os
import random

GROUND = -0.06  # height of the race scene's ground plane
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
ROOT = os.path.join(ASSETS, "tracks")

# What a setting's scenery kind is in a layout: (kind, variants to pick from, size factor).
SCENERY_KINDS = {
    "pine": ("tree", (0,), 1.0), "broadleaf": ("tree", (1,), 1.0), "poplar": ("tree", (2,), 1.0),
    "snowpine": ("tree", (3,), 1.1), "rock": ("rock", (0, 1, 2), 1.0), "cactus": ("cactus", (0, 1, 2), 1.2),
    "palm": ("palm", (0,), 1.1),
}

# ("S", length, climb) straight; ("T", degrees, radius, climb) arc, positive turns right. Either may
# end with a road surface of the setting ("dirt", "snow", "sand"): that part is laid with it instead of asphalt.
TRACKS = {
    "track01": {
        "setting": "coast",
        "name": "Harbour Loop",
        "desc": "A gentle first circuit: two straights, a fast sweeper and a hairpin at the harbour end.",
        "width": 2.6,
        "parts": [("S", 30, 0), ("T", 90, 9, 0), ("S", 20, 0), ("T", 45, 16, 0), ("T", 45, 16, 0),
                  ("S", 24, 0), ("T", 180, 4.5, 0), ("S", 10, 0), ("T", -180, 4.5, 0), ("S", 10, 0),
                  ("T", 90, 8, 0), ("S", 12, 0), ("T", 90, 8, 0)],
    },
    "track02": {
        "setting": "meadow",
        "name": "Pine Ridge",
        "desc": "Climbs through the pines to a crest and drops back down a long sweeper.",
        "width": 2.5,
        "parts": [("S", 26, 0), ("T", 70, 10, 1.0), ("S", 16, 2.0), ("T", 110, 6, 0.5), ("S", 44, 0),
                  ("T", -60, 9, 0), ("T", 150, 5, -0.5), ("S", 20, -2.0), ("T", 100, 14, -1.0),
                  ("S", 6, 0), ("T", -40, 12, 0), ("T", 40, 12, 0), ("T", -10, 10, 0)],
    },
    "track03": {
        "setting": "desert",
        "name": "Dune Speedway",
        "desc": "Fast and open: a long back straight, a dirt road between the two big sweepers and one tight hairpin.",
        "width": 2.8,
        "parts": [("S", 40, 0), ("T", 90, 14, 0), ("S", 20, 0, "dirt"), ("T", 90, 14, 0), ("S", 30, 0),
                  ("T", 90, 7, 0), ("S", 8, 0), ("T", -90, 5, 0), ("S", 6, 0), ("T", 180, 4.2, 0),
                  ("S", 10, 0), ("T", -90, 6, 0), ("S", 10, 0), ("T", 90, 6, 0)],
    },
    "track04": {
        "setting": "coast",
        "name": "Old Town",
        "desc": "Narrow streets: right angles round the old blocks and a dog-leg by the fountain.",
        "width": 2.3,
        "parts": [("S", 20, 0), ("T", 90, 5, 0), ("S", 10, 0), ("T", 90, 5, 0), ("S", 8, 0),
                  ("T", -90, 5, 0), ("S", 14, 0), ("T", 90, 5, 0), ("S", 20, 0), ("T", 90, 6, 0),
                  ("S", 30, 0), ("T", 90, 5, 0)],
    },
    "track05": {
        "setting": "snow",
        "name": "Glacier Pass",
        "desc": "Up over the pass and down again, with a switchback hairpin at the top and packed snow on the way down.",
        "width": 2.5,
        "parts": [("S", 22, 0.5), ("T", 80, 9, 1.5), ("S", 18, 2.5), ("T", 180, 4.5, 0.5), ("S", 18, -1.0, "snow"),
                  ("T", -70, 10, -1.0), ("S", 14, -0.5), ("T", 120, 11, -1.0), ("S", 16, -1.0), ("T", 50, 10, 0)],
    },
    "track06": {
        "setting": "meadow",
        "name": "Grand Prix",
        "desc": "The long championship circuit: every kind of corner, a fast esses section and elevation.",
        "width": 2.6,
        "parts": [("S", 36, 0), ("T", 90, 7, 0), ("S", 10, 0.5), ("T", -35, 12, 0.5), ("T", 35, 12, 0.5),
                  ("T", -35, 12, 0), ("T", 35, 12, 0), ("S", 16, 0.5), ("T", 90, 10, 0), ("S", 20, -0.5),
                  ("T", 90, 8, -0.5), ("S", 10, -0.5), ("T", -90, 6, 0), ("S", 8, 0), ("T", 180, 4.5, 0),
                  ("S", 8, 0), ("T", -90, 6, 0), ("S", 20, 0), ("T", 90, 8, 0)],
    },
    "track07": {
        "setting": "desert",
        "name": "Canyon Run",
        "desc": "A figure of eight through the canyon: along the gorge floor, up round the canyon wall and back "
                "over the gorge on a bridge, then down again.",
        "width": 2.5,
        "parts": [("S", 26, 0), ("T", 90, 8, 0), ("S", 10, 0), ("T", 45, 10, 0), ("S", 44, 0),
                  ("T", -90, 8, 0.96), ("S", 12, 0.64), ("T", -90, 6.5, 0.96), ("S", 8, 0.32), ("T", -90, 8, 0.32),
                  ("S", 50, 0), ("T", 90, 8, -1.44), ("S", 12, -1.76), ("T", 45, 10, 0)],
    },
    "track08": {
        "setting": "snow",
        "name": "Frost Valley",
        "desc": "A valley floor loop: a snowy climb to the frozen lake, a hairpin round it and a fast run down.",
        "width": 2.5,
        "parts": [("S", 30, 0), ("T", 120, 8, 0.5), ("S", 20, 1.5, "snow"), ("T", -45, 10, 0.5), ("T", 105, 7, 0),
                  ("S", 30, -1.0), ("T", 90, 12, -1.0), ("S", 22, -0.5), ("T", 90, 9, 0)],
    },
    "track09": {
        "setting": "coast",
        "name": "Lighthouse Point",
        "desc": "Fast and flowing round the point: wide sweepers along the shore, a sandy beach road between "
                "them and a tight corner by the quay.",
        "width": 2.7,
        "parts": [("S", 38, 0), ("T", 100, 12, 0), ("S", 18, 0, "sand"), ("T", -45, 14, 0, "sand"), ("T", 125, 8, 0),
                  ("S", 26, 0), ("T", 90, 6, 0), ("S", 8, 0), ("T", 90, 10, 0)],
    },
    "track10": {
        "setting": "desert",
        "name": "Mesa Heights",
        "desc": "Climbs onto the mesa by a hairpin, runs along its edge on a dirt road and drops off it in a long sweep.",
        "width": 2.5,
        "parts": [("S", 26, 0), ("T", 150, 6, 1.0), ("S", 22, 2.0, "dirt"), ("T", -80, 9, 0.5, "dirt"), ("T", 110, 7, 0),
                  ("S", 20, -1.5), ("T", 90, 12, -1.0), ("S", 18, -1.0), ("T", 90, 8, 0)],
    },
    "track11": {
        "setting": "snow",
        "name": "Summit Ring",
        "desc": "Round the summit: a steep climb through the pines, esses on the ridge and a long descent.",
        "width": 2.6,
        "parts": [("S", 16.1, 0), ("T", 90, 9.0, 1.0), ("S", 17.3, 1.5), ("T", -40, 11.3, 0.5), ("T", 40, 11.4, 0.5),
                  ("T", 100, 7.7, 0), ("S", 31.1, -1.0), ("T", 80, 13.9, -1.25), ("S", 30.4, -1.25), ("T", 90, 9.6, 0)],
    },
    "track12": {
        "setting": "meadow",
        "name": "Green Valley",
        "desc": "Rolling farmland: a climb over the hill, a farm track down by the stream and two quick chicanes.",
        "width": 2.6,
        "parts": [("S", 34.6, 0.5), ("T", 80, 12.6, 0.5), ("S", 21.4, -1.0), ("T", -30, 10.3, 0), ("T", 30, 9.7, 0),
                  ("T", 100, 11.4, 0.5), ("S", 30.4, 0.5), ("T", 90, 8.4, -0.5), ("S", 13.2, -0.5, "dirt"), ("T", -30, 8.5, 0),
                  ("T", 30, 8.7, 0), ("T", 90, 11.7, 0)],
    },
}


def solve_closure(parts):
    """Adjusts the first straight and the straight most across it so the path ends where it starts."""
    heading = 0.0
    dirs = []
    for i, p in enumerate(parts):
        if p[0] == "S":
            dirs.append((i, heading))
        else:
            heading += p[1]
    a = dirs[0]
    b = max(dirs[1:], key=lambda d: abs(math.sin(math.radians(d[1] - a[1]))))
    pts, _, _ = trace(parts)
    ex, ez = pts[-1][0] - pts[0][0], pts[-1][2] - pts[0][2]
    ax, az = math.sin(math.radians(a[1])), math.cos(math.radians(a[1]))
    bx, bz = math.sin(math.radians(b[1])), math.cos(math.radians(b[1]))
    det = ax * bz - az * bx
    da = (-ex * bz + ez * bx) / det
    db = (-ax * ez + az * ex) / det
    parts = list(parts)
    parts[a[0]] = ("S", parts[a[0]][1] + da) + tuple(parts[a[0]][2:])
    parts[b[0]] = ("S", parts[b[0]][1] + db) + tuple(parts[b[0]][2:])
    if parts[a[0]][1] < 4 or parts[b[0]][1] < 4:
        raise SystemExit(f"{parts[0]}: cannot close: straights would be {parts[a[0]][1]:.1f} and {parts[b[0]][1]:.1f}")
    return parts


def trace(parts):
    """Points along the turtle path, one every ~3 units, with heading and height, and the index of
    the point each part starts at."""
    x, z, y, heading = 0.0, 0.0, 0.0, 0.0  # heading 0 = +z, degrees clockwise seen from above
    pts = [(x, y, z)]
    starts = []
    for p in parts:
        starts.append(len(pts) - 1)
        if p[0] == "S":
            length, climb = p[1], p[2]
            n = max(1, int(round(length / 3.0)))
            for i in range(n):
                x += math.sin(math.radians(heading)) * length / n
                z += math.cos(math.radians(heading)) * length / n
                y += climb / n
                pts.append((x, y, z))
        else:
            deg, radius, climb = p[1], p[2], p[3]
            arc = abs(math.radians(deg)) * radius
            n = max(2, int(round(arc / 2.5)))
            for i in range(n):
                heading += deg / n
                step = arc / n
                x += math.sin(math.radians(heading - deg / n / 2)) * step
                z += math.cos(math.radians(heading - deg / n / 2)) * step
                y += climb / n
                pts.append((x, y, z))
    return pts, heading, starts


def surface_of(part):
    """The road surface a part is laid with, or None for asphalt."""
    extra = part[3:] if part[0] == "S" else part[4:]
    return extra[0] if extra else None


def stretches(parts, starts, pts, start_line):
    """The layout's stretches of other surfaces: runs of parts laid with the same one, as route
    distances from the start line."""
    n = len(pts)
    cum = [0.0]
    for i in range(n):
        cum.append(cum[-1] + math.dist(pts[i], pts[(i + 1) % n]))
    out = []
    for i, p in enumerate(parts):
        surface = surface_of(p)
        if not surface:
            continue
        at, end = cum[starts[i]] - start_line, cum[starts[i + 1] if i + 1 < len(parts) else n] - start_line
        if out and out[-1]["surface"] == surface and abs(out[-1]["to"] - round(at, 1)) < 0.2:
            out[-1]["to"] = round(end, 1)
        else:
            out.append({"from": round(at, 1), "to": round(end, 1), "surface": surface})
    return out


def close(pts):
    """Spreads the closing error over the path so the loop meets itself."""
    ex, ey, ez = pts[-1][0] - pts[0][0], pts[-1][1] - pts[0][1], pts[-1][2] - pts[0][2]
    n = len(pts) - 1
    out = []
    for i, (x, y, z) in enumerate(pts[:-1]):
        f = i / n
        out.append((round(x - ex * f, 3), round(y - ey * f, 3), round(z - ez * f, 3)))
    return out, math.sqrt(ex * ex + ez * ez)


# Walls stand 0.35 high; by the sea they are low sea walls, so the water shows over them from a car.
WALL_HEIGHT = {"coast": 0.18}

BRIDGE_REACH = 8.0  # units of bridge each side of a crossing: over the lower road's walls and run-off
BRIDGE_RISE = 2.5   # units the upper road must clear the lower one by


def crossings(pts):
    """Where the centre line passes over itself: (distance on the lower pass, distance on the upper
    pass, height between them), distances from waypoint 0."""
    n = len(pts)
    cum = [0.0]
    for i in range(n):
        cum.append(cum[-1] + math.dist(pts[i], pts[(i + 1) % n]))

    def side(o, p, q):
        return (p[0] - o[0]) * (q[2] - o[2]) - (p[2] - o[2]) * (q[0] - o[0])

    out = []
    for i in range(n):
        for k in range(i + 2, n):
            if i == 0 and k == n - 1:
                continue
            a, b, c, d = pts[i], pts[(i + 1) % n], pts[k], pts[(k + 1) % n]
            if side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0:
                lo, hi = (i, k) if a[1] < c[1] else (k, i)
                out.append((cum[lo], cum[hi], pts[hi][1] - pts[lo][1]))
    return out


def bridges(key, pts, start_line):
    """A bridge over every crossing, on the upper pass; a crossing without the height for one stops the tool."""
    out = []
    for lower, upper, rise in crossings(pts):
        if rise < BRIDGE_RISE:
            raise SystemExit(f"{key}: the road crosses itself {rise:.1f} units apart at {lower:.0f} and {upper:.0f}; "
                             f"a bridge needs {BRIDGE_RISE}")
        at = upper - start_line
        out.append({"from": round(at - BRIDGE_REACH, 1), "to": round(at + BRIDGE_REACH, 1)})
    return out


def length_of(pts):
    return sum(math.dist(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))


def point_at(pts, cum, d):
    """Position and level forward direction on the closed centre line, d units from waypoint 0."""
    total = cum[-1]
    d %= total
    for i in range(len(pts)):
        if cum[i + 1] >= d:
            a, b = pts[i], pts[(i + 1) % len(pts)]
            seg = cum[i + 1] - cum[i]
            t = (d - cum[i]) / seg if seg > 0 else 0
            fx, fz = b[0] - a[0], b[2] - a[2]
            n = math.hypot(fx, fz) or 1
            return (a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t), (fx / n, fz / n)
    return (pts[0][0], pts[0][2]), (0, 1)


def clearance(pts, x, z):
    """Distance on the ground from (x, z) to the nearest piece of centre line."""
    best = float("inf")
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        ax, az, bx, bz = a[0], a[2], b[0], b[2]
        dx, dz = bx - ax, bz - az
        l2 = dx * dx + dz * dz
        t = 0 if l2 == 0 else max(0, min(1, ((x - ax) * dx + (z - az) * dz) / l2))
        best = min(best, math.hypot(x - (ax + dx * t), z - (az + dz * t)))
    return best


def load_setting(name):
    with open(os.path.join(ASSETS, "data", "settings", name + ".json")) as f:
        return json.load(f)


def land_box(pts, width, setting):
    """The land around a circuit by the sea, (x0, z0, x1, z1), or None inland. The track builder
    lays water beyond the track's outline (road, kerbs, run-off) plus the setting's margin."""
    water = setting.get("water")
    if not water:
        return None
    edge = width / 2 + 0.25 + 2.5 + water.get("margin", 14) - 1.5  # a step back from the shore
    xs, zs = [p[0] for p in pts], [p[2] for p in pts]
    return (min(xs) - edge, min(zs) - edge, max(xs) + edge, max(zs) + edge)


def pick_kind(rng, choices):
    total = sum(c["density"] for c in choices)
    r = rng.uniform(0, total)
    for c in choices:
        r -= c["density"]
        if r <= 0:
            return c["kind"]
    return choices[-1]["kind"]


def woods(key, pts, width, total, keep_clear, setting):
    """The setting's scenery along both sides, thick near the road and sparser further out, never on a
    road and, by the sea, never in the water.

    keep_clear: (at, lateral, radius) spots left free for other scenery. Each item names the lowest
    quality level that shows it, so the fastest level keeps a thin line of them.
    """
    rng = random.Random(key)
    cum = [0.0]
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        cum.append(cum[-1] + math.dist((a[0], a[2]), (b[0], b[2])))
    road_clear = width / 2 + 1.3 + 1.6   # past the wall, with room for a crown
    land = land_box(pts, width, setting)
    spots = []
    for (at, lateral, radius) in keep_clear:
        (px, pz), (fx, fz) = point_at(pts, cum, at)
        spots.append((px + fz * lateral, pz - fx * lateral, radius))
    items, placed = [], []
    d = 0.0
    while d < total:
        for side in (-1, 1):
            for ring, (lo, hi, q) in enumerate(((4.6, 9, 1), (9, 16, 2), (16, 30, 3))):
                if rng.random() > (0.75, 0.6, 0.45)[ring]:
                    continue
                along = d + rng.uniform(-1.2, 1.2)
                lateral = side * rng.uniform(lo, hi)
                (px, pz), (fx, fz) = point_at(pts, cum, along)
                x, z = px + fz * lateral, pz - fx * lateral
                if clearance(pts, x, z) < road_clear:
                    continue
                if land and not (land[0] < x < land[2] and land[1] < z < land[3]):
                    continue
                if any(math.hypot(x - sx, z - sz) < r for sx, sz, r in spots):
                    continue
                if any(math.hypot(x - tx, z - tz) < 1.1 for tx, tz in placed):
                    continue
                placed.append((x, z))
                kind, variants, size = SCENERY_KINDS[pick_kind(rng, setting["scenery"])]
                # Absolute places on the ground plane: the circuit's own frame turns with the
                # road, and a wood far out must stay where the clearance test put it.
                scale = (rng.uniform(0.9, 1.6) + 0.25 * ring) * size
                if kind == "rock" and ring == 2:
                    scale *= 1.8  # formations far out, boulders near the road
                items.append({"kind": kind, "position": [round(x, 2), GROUND, round(z, 2)],
                              "yaw": rng.randrange(0, 360, 15), "scale": round(scale, 2),
                              "variant": rng.choice(variants), "minQuality": q})
        d += 3.0
    return items + landmarks(pts, width, setting, road_clear, placed)


def landmarks(pts, width, setting, road_clear, placed):
    """By the sea: a lighthouse on the corner of the land farthest from the start and harbour
    cranes along the shore, each well clear of the road and of the woods."""
    land = land_box(pts, width, setting)
    if not land:
        return []
    x0, z0, x1, z1 = land
    out = []

    def free(x, z, r):
        return clearance(pts, x, z) > road_clear + r and all(math.hypot(x - tx, z - tz) > r for tx, tz in placed)

    corners = sorted([(x0 + 2, z0 + 2), (x1 - 2, z0 + 2), (x0 + 2, z1 - 2), (x1 - 2, z1 - 2)],
                     key=lambda c: -math.hypot(c[0] - pts[0][0], c[1] - pts[0][2]))
    for cx, cz in corners:
        if free(cx, cz, 2):
            out.append({"kind": "lighthouse", "position": [round(cx, 2), GROUND, round(cz, 2)], "scale": 1.6})
            placed.append((cx, cz))
            break
    # Cranes stand on the quay of the longest shore, their jibs out over the water.
    horizontal = (x1 - x0) >= (z1 - z0)
    n = 0
    for i in range(1, 8):
        f = i / 8
        x, z = (x0 + (x1 - x0) * f, z0 + 1.5) if horizontal else (x0 + 1.5, z0 + (z1 - z0) * f)
        if n < 3 and free(x, z, 2.5):
            out.append({"kind": "crane", "position": [round(x, 2), GROUND, round(z, 2)],
                        "yaw": 180 if horizontal else 270, "scale": 1.2})
            placed.append((x, z))
            n += 1
    return out


def main():
    for key, t in TRACKS.items():
        parts = solve_closure(t["parts"])
        raw, heading, starts = trace(parts)
        pts, err = close(raw)
        total = length_of(pts)
        lowest = min(p[1] for p in pts)
        # Lift the circuit so its lowest road sits at 0.
        pts = [(p[0], round(p[1] - lowest, 3), p[2]) for p in pts]
        setting = load_setting(t["setting"])
        layout = {
            "comment": t["desc"] + " Made by tools/make_tracks.py.",
            "name": t["name"],
            "setting": "data/settings/" + t["setting"] + ".json",
            "waypoints": [list(p) for p in pts],
            "roadWidth": t["width"],
            "kerbs": {"width": 0.25},
            "walls": {"height": WALL_HEIGHT.get(t["setting"], 0.35), "offset": 1.3, "thickness": 0.2},
            "runoffWidth": 2.5,
            "checkpointSpacing": 8,
            "respawn": {"floor": True, "floorDepth": 3},
            "startLine": 6,
            "grid": {"count": 20, "columns": 2, "firstRow": 0.6, "rowSpacing": 0.8},
            "aiZones": [
                {"at": round(total * f, 1), "length": 2, "offset": [0, 0.5, -0.5, 0.4, -0.4, 0.3, -0.3, 0.2, -0.2, 0.5,
                                                                 -0.5, 0.4, -0.4, 0.3, -0.3, 0.2, -0.2, 0.1, -0.1, 0],
                 "chance": 70}
                for f in (0.22, 0.55, 0.8)
            ],
            "nitros": [{"at": round(total * 0.35, 1), "lateral": -0.5, "kind": 1},
                       {"at": round(total * 0.7, 1), "lateral": 0.5, "kind": 2}],
            "scenery": [{"kind": "grandstand", "at": 2, "lateral": 5.5, "length": 10},
                        {"kind": "tyres", "at": round(total * 0.3, 1), "lateral": -4.8},
                        {"kind": "barrier", "at": round(total * 0.6, 1), "lateral": 4.6, "length": 6}]
            + woods(key, pts, t["width"], total,
                    [(2, 6.5, 7.5), (total * 0.3, -4.8, 1.5), (total * 0.6, 4.6, 4)], setting),
        }
        spans = bridges(key, pts, layout["startLine"])
        if spans:
            layout["bridges"] = spans
        laid = stretches(parts, starts, pts, layout["startLine"])
        for stretch in laid:
            if not any(r["name"] == stretch["surface"] for r in setting.get("surfaces", [])):
                raise SystemExit(f"{key}: the {t['setting']} setting has no road surface \"{stretch['surface']}\"")
        if laid:
            layout["surfaces"] = laid
        path = os.path.join(ROOT, key + ".json")
        with open(path, "w") as f:
            json.dump(layout, f, indent=1)
            f.write("\n")
        print(f"{key}: {t['name']}: {len(pts)} waypoints, {total:.0f} units, closing error {err:.1f}, "
              f"final heading {heading:.0f}")


if __name__ == "__main__":
    main()
