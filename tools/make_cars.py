#!/usr/bin/env python3
"""Writes the 64 car templates (assets/cars/car_NN.json) from the car table
(assets/data/car_table.json). Every template has the same working parts
(body, colliders, wheel rays, sounds, driver components); the family gives
the body shape and the tuning, the table the colours. Run it again after
changing the table and commit what it writes.

    tools/make_cars.py [--table FILE] [--out DIR]
"""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")

# Layers: the engine's default one, and the game's from the file the game's numbers are checked against.
with open(os.path.join(ASSETS, "data", "layers.json")) as _f:
    _LAYERS = json.load(_f)["layers"]
GROUND_LAYER = 0                  # road, runoff: the engine's default layer
CAR_LAYER = _LAYERS["Car"]
WALL_LAYER = _LAYERS["Wall"]      # walls and solid scenery
WHEEL_MASK = (1 << GROUND_LAYER) | (1 << WALL_LAYER)   # the wheel rays never see a car
OBSTACLE_MASK = (1 << CAR_LAYER) | (1 << WALL_LAYER)   # what the AI and the nose probe look for

# Geometry, in units, in the car's frame (x right, y up, z forward). At rest the
# springs hold the wheel-ray origins about 0.1 above the ground, so the car's
# origin rides RIDE_HEIGHT above it.
RAY_Y = 0.06
RIDE_HEIGHT = 0.039
WHEEL_X = 0.06
WHEEL_Z = 0.1
WHEEL_RADIUS = 0.028
WHEEL_WIDTH = 0.026
WHEEL_Y = WHEEL_RADIUS - RIDE_HEIGHT   # wheel centre at rest
WHEEL_DROOP = 0.03                     # how far a wheel hangs below its rest place in the air
BODY_DROP = 0.014                      # the shapes below are drawn this much lower: sills level with the hubs
COM_Y = RAY_Y                          # centre of mass level with the wheel rays: standing on a slope, the springs share the load evenly
ANGULAR_DRAG = 2.5                     # 1/s: a car thrown off a kicker keeps its nose up in the air

SHAPES = ["hatch", "wedge", "coupe", "rally", "gt", "pickup", "formula", "hyper"]

FIXED_COLOURS = {
    "glass": "#1B2330",
    "dark": "#1E1F22",
    "light": "#FFF4C8",
    "tail": "#C8141E",
    "tyre": "#17181A",
    "hub": "#B8BEC6",
    "spoke": "#4A4E55",
}


def box(size, at, role, rot=None):
    return ("box", {"size": size}, at, role, rot)


def rbox(size, at, role, radius=0.01, rot=None):
    return ("roundedBox", {"size": size, "radius": radius, "segments": 2}, at, role, rot)


def sphere(radius, at, role):
    return ("sphere", {"radius": radius, "segments": 12, "rings": 6}, at, role, None)


def cone(radius, height, at, role, rot):
    return ("cone", {"radius": radius, "height": height, "segments": 10}, at, role, rot)


def lights(front_y, front_z, rear_y, rear_z, spread=0.04):
    return [
        box([0.024, 0.008, 0.004], [spread, front_y, front_z], "light"),
        box([0.024, 0.008, 0.004], [-spread, front_y, front_z], "light"),
        box([0.022, 0.007, 0.004], [spread + 0.004, rear_y, rear_z], "tail"),
        box([0.022, 0.007, 0.004], [-spread - 0.004, rear_y, rear_z], "tail"),
    ]


# Each family's silhouette: a few boxes, rounded boxes, spheres and cones.
def body_parts(shape):
    if shape == "hatch":  # short and tall, the cabin reaching the tail
        return [
            ("Chassis",) + rbox([0.13, 0.04, 0.27], [0, 0.03, 0], "body", 0.012),
            ("Cabin",) + rbox([0.112, 0.036, 0.15], [0, 0.066, -0.035], "glass", 0.012),
            ("Roof",) + rbox([0.114, 0.007, 0.125], [0, 0.085, -0.04], "body", 0.004),
            ("Stripe",) + box([0.03, 0.002, 0.1], [0, 0.051, 0.08], "accent"),
            ("Bumper_Front",) + box([0.13, 0.012, 0.01], [0, 0.015, 0.136], "accent"),
            ("Bumper_Rear",) + box([0.13, 0.012, 0.01], [0, 0.015, -0.136], "accent"),
        ] + named_lights(lights(0.036, 0.136, 0.04, -0.136))
    if shape == "wedge":  # low, long and sharp-nosed
        return [
            ("Chassis",) + box([0.13, 0.03, 0.29], [0, 0.025, 0], "body"),
            ("Nose",) + box([0.128, 0.012, 0.12], [0, 0.041, 0.085], "body", [7, 0, 0]),
            ("Cabin",) + rbox([0.1, 0.03, 0.11], [0, 0.055, -0.03], "glass", 0.01),
            ("Deck",) + box([0.13, 0.014, 0.08], [0, 0.046, -0.105], "body"),
            ("Side_Right",) + box([0.003, 0.008, 0.26], [0.066, 0.028, 0], "accent"),
            ("Side_Left",) + box([0.003, 0.008, 0.26], [-0.066, 0.028, 0], "accent"),
            ("Spoiler",) + box([0.12, 0.004, 0.025], [0, 0.062, -0.132], "accent"),
        ] + named_lights(lights(0.033, 0.146, 0.04, -0.146))
    if shape == "coupe":  # soft and round
        return [
            ("Chassis",) + rbox([0.13, 0.045, 0.28], [0, 0.032, 0], "body", 0.02),
            ("Cabin",) + rbox([0.11, 0.045, 0.13], [0, 0.066, -0.02], "glass", 0.02),
            ("Roof",) + rbox([0.104, 0.012, 0.085], [0, 0.086, -0.025], "body", 0.006),
            ("Belt",) + box([0.132, 0.006, 0.25], [0, 0.036, 0], "accent"),
            ("Lamp_Right",) + sphere(0.009, [0.04, 0.036, 0.134], "light"),
            ("Lamp_Left",) + sphere(0.009, [-0.04, 0.036, 0.134], "light"),
            ("Tail_Right",) + sphere(0.008, [0.045, 0.04, -0.134], "tail"),
            ("Tail_Left",) + sphere(0.008, [-0.045, 0.04, -0.134], "tail"),
        ]
    if shape == "rally":  # boxy, tall, with a light bar
        return [
            ("Chassis",) + box([0.13, 0.045, 0.27], [0, 0.035, 0], "body"),
            ("Band",) + box([0.132, 0.02, 0.08], [0, 0.036, 0.0], "accent"),
            ("Cabin",) + box([0.115, 0.04, 0.13], [0, 0.0775, -0.03], "glass"),
            ("Roof",) + box([0.118, 0.006, 0.126], [0, 0.1, -0.03], "body"),
            ("Light_Bar",) + box([0.09, 0.01, 0.01], [0, 0.108, 0.03], "dark"),
            ("Light_Bar_Lamps",) + box([0.08, 0.007, 0.003], [0, 0.108, 0.0355], "light"),
            ("Roof_Wing",) + box([0.11, 0.004, 0.03], [0, 0.105, -0.1], "accent"),
            ("Bull_Bar",) + box([0.1, 0.02, 0.008], [0, 0.03, 0.139], "dark"),
            ("Flap_Right",) + box([0.02, 0.022, 0.003], [0.06, 0.006, -0.128], "dark"),
            ("Flap_Left",) + box([0.02, 0.022, 0.003], [-0.06, 0.006, -0.128], "dark"),
        ] + named_lights(lights(0.045, 0.136, 0.048, -0.136))
    if shape == "gt":  # long bonnet, cabin set back, twin stripes
        return [
            ("Chassis",) + rbox([0.13, 0.035, 0.3], [0, 0.028, 0], "body", 0.012),
            ("Bonnet",) + rbox([0.08, 0.01, 0.1], [0, 0.047, 0.07], "body", 0.004),
            ("Cabin",) + rbox([0.1, 0.034, 0.1], [0, 0.058, -0.05], "glass", 0.012),
            ("Roof",) + rbox([0.096, 0.006, 0.07], [0, 0.076, -0.055], "body", 0.003),
            ("Stripe_Right",) + box([0.014, 0.002, 0.3], [0.014, 0.0465, 0], "accent"),
            ("Stripe_Left",) + box([0.014, 0.002, 0.3], [-0.014, 0.0465, 0], "accent"),
            ("Wing",) + box([0.12, 0.004, 0.02], [0, 0.06, -0.14], "accent"),
            ("Wing_Post_Right",) + box([0.004, 0.014, 0.008], [0.04, 0.05, -0.14], "dark"),
            ("Wing_Post_Left",) + box([0.004, 0.014, 0.008], [-0.04, 0.05, -0.14], "dark"),
        ] + named_lights(lights(0.032, 0.151, 0.036, -0.151))
    if shape == "pickup":  # cab up front, open bed behind
        return [
            ("Chassis",) + box([0.13, 0.035, 0.29], [0, 0.03, 0], "body"),
            ("Cab",) + rbox([0.114, 0.042, 0.085], [0, 0.068, 0.02], "glass", 0.008),
            ("Roof",) + box([0.118, 0.006, 0.08], [0, 0.091, 0.018], "body"),
            ("Bed",) + box([0.118, 0.003, 0.12], [0, 0.049, -0.08], "dark"),
            ("Bed_Right",) + box([0.006, 0.02, 0.12], [0.062, 0.057, -0.08], "accent"),
            ("Bed_Left",) + box([0.006, 0.02, 0.12], [-0.062, 0.057, -0.08], "accent"),
            ("Tailgate",) + box([0.13, 0.02, 0.006], [0, 0.057, -0.142], "accent"),
            ("Roll_Bar",) + box([0.12, 0.006, 0.006], [0, 0.088, -0.03], "dark"),
            ("Grille",) + box([0.09, 0.018, 0.004], [0, 0.03, 0.146], "dark"),
        ] + named_lights(lights(0.04, 0.146, 0.04, -0.146))
    if shape == "formula":  # open wheels, a needle nose and two wings
        return [
            ("Nose",) + box([0.04, 0.022, 0.12], [0, 0.025, 0.08], "body"),
            ("Nose_Tip",) + cone(0.014, 0.035, [0, 0.025, 0.138], "body", [90, 0, 0]),
            ("Front_Wing",) + box([0.14, 0.004, 0.03], [0, 0.012, 0.145], "accent"),
            ("Sidepods",) + rbox([0.1, 0.03, 0.12], [0, 0.03, -0.03], "body", 0.01),
            ("Cockpit",) + box([0.035, 0.005, 0.05], [0, 0.0455, 0.01], "dark"),
            ("Screen",) + box([0.03, 0.01, 0.004], [0, 0.052, 0.035], "glass"),
            ("Helmet",) + sphere(0.012, [0, 0.053, 0.0], "accent"),
            ("Airbox",) + box([0.025, 0.025, 0.05], [0, 0.058, -0.04], "body"),
            ("Engine_Cover",) + rbox([0.05, 0.02, 0.08], [0, 0.045, -0.1], "body", 0.008),
            ("Rear_Wing",) + box([0.13, 0.006, 0.03], [0, 0.082, -0.14], "accent"),
            ("Endplate_Right",) + box([0.004, 0.03, 0.035], [0.065, 0.072, -0.14], "dark"),
            ("Endplate_Left",) + box([0.004, 0.03, 0.035], [-0.065, 0.072, -0.14], "dark"),
            ("Wing_Post",) + box([0.006, 0.03, 0.01], [0, 0.063, -0.135], "dark"),
        ]
    if shape == "hyper":  # wide, low canopy, a big rear wing
        return [
            ("Chassis",) + rbox([0.14, 0.03, 0.29], [0, 0.025, 0], "body", 0.012),
            ("Pod_Right",) + box([0.012, 0.018, 0.1], [0.068, 0.03, -0.03], "accent"),
            ("Pod_Left",) + box([0.012, 0.018, 0.1], [-0.068, 0.03, -0.03], "accent"),
            ("Canopy",) + rbox([0.085, 0.03, 0.11], [0, 0.052, -0.005], "glass", 0.012),
            ("Spine",) + box([0.01, 0.004, 0.1], [0, 0.068, -0.01], "accent"),
            ("Deck",) + box([0.13, 0.01, 0.08], [0, 0.043, -0.1], "body"),
            ("Wing",) + box([0.15, 0.005, 0.035], [0, 0.086, -0.13], "accent"),
            ("Wing_Post_Right",) + box([0.005, 0.04, 0.01], [0.04, 0.064, -0.13], "dark"),
            ("Wing_Post_Left",) + box([0.005, 0.04, 0.01], [-0.04, 0.064, -0.13], "dark"),
            ("Splitter",) + box([0.14, 0.004, 0.02], [0, 0.011, 0.14], "dark"),
        ] + named_lights(lights(0.03, 0.146, 0.034, -0.146, 0.045))
    raise ValueError("unknown body shape " + shape)


def named_lights(parts):
    names = ["Lamp_Right", "Lamp_Left", "Tail_Right", "Tail_Left"]
    return [(n,) + p for n, p in zip(names, parts)]


def r4(v):
    return round(v, 4) + 0.0


def vec(v):
    return [r4(x) for x in v]


def visual(name, primitive, settings, at, colour, rot=None):
    mesh = {"primitive": primitive}
    for k, v in settings.items():
        mesh[k] = vec(v) if isinstance(v, list) else v
    o = {"name": name, "layer": CAR_LAYER, "position": vec(at)}
    if rot:
        o["rotation"] = vec(rot)
    o["components"] = [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "color": colour}]
    return o


def obj(name, at=(0, 0, 0), components=None, children=None, rot=None, active=None):
    o = {"name": name, "layer": CAR_LAYER, "position": vec(at)}
    if rot:
        o["rotation"] = vec(rot)
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# Wheel order of the car code: 0 front right, 1 front left, 2 rear right, 3 rear left.
WHEELS = [("FR", 1, 1), ("FL", -1, 1), ("RR", 1, -1), ("RL", -1, -1)]


def wheel_group(tag, side, end):
    # Left wheels spin the other way round their own x axis, so they are turned half round.
    # Each wheel turns as one piece: the engine merges its parts into one mesh.
    spin = obj("Wheel_Z_" + tag, rot=[0, 180, 0] if side < 0 else None, components=[{"type": "MeshCombiner"}], children=[
        visual("Tyre", "cylinder", {"radius": WHEEL_RADIUS, "height": WHEEL_WIDTH, "segments": 14},
               [WHEEL_WIDTH / 2, 0, 0], FIXED_COLOURS["tyre"], [0, 0, 90]),
        visual("Hub", "cylinder", {"radius": 0.016, "height": WHEEL_WIDTH + 0.002, "segments": 10},
               [WHEEL_WIDTH / 2 + 0.001, 0, 0], FIXED_COLOURS["hub"], [0, 0, 90]),
        visual("Spoke", "box", {"size": [WHEEL_WIDTH + 0.004, 0.028, 0.005]}, [0, 0, 0], FIXED_COLOURS["spoke"]),
    ])
    steer = obj("Wheel_X_" + tag, at=[0, -WHEEL_DROOP, 0], children=[spin])
    return obj("Grp_Wheel_" + tag, at=[side * WHEEL_X, WHEEL_Y, end * WHEEL_Z], children=[steer])


def curve(points):
    # Straight segments: each key's tangents are the slope of its segment.
    keys = []
    for i, (t, v) in enumerate(points):
        if len(points) == 1:
            slope = 0
        elif i + 1 < len(points):
            slope = (points[i + 1][1] - v) / (points[i + 1][0] - t)
        else:
            slope = (v - points[i - 1][1]) / (t - points[i - 1][0])
        keys.append([r4(t), r4(v), r4(slope), r4(slope)])
    return keys


def car_prefab(car):
    idx = car["index"]
    tune = car["tuning"]
    colours = dict(FIXED_COLOURS, body=car["body"], accent=car["accent"])
    root_name = "Car_%02d" % idx
    wheel_path = "Grp_BodyPlusBlobShadow/Grp_Wheel_%s/Wheel_X_%s"

    body = [visual(n, prim, settings, [at[0], at[1] - BODY_DROP, at[2]], colours[role], rot)
            for (n, prim, settings, at, role, rot) in body_parts(car["shape"])]
    grp_body = obj("Grp_BodyPlusBlobShadow", children=[
        # The body is rigid: the engine draws its pieces as one mesh.
        obj("Grp_Body", components=[{"type": "MeshCombiner"}], children=body),
        obj("BlobShadow", at=[0, 0, 0], components=[
            {"type": "BlobShadow", "size": [0.2, 0.36], "opacity": 0.55, "rayLength": 0.6, "fadeHeight": 1.0}]),
    ] + [wheel_group(t, s, e) for (t, s, e) in WHEELS])

    side_contact = {"type": "CheckOtherCarCollision", "car": "."}
    children = [
        obj("BodyCollider", at=[0, 0.04, 0], components=[
            {"type": "BoxCollider", "size": [0.13, 0.06, 0.28]}, side_contact]),
        obj("Capsule_Front", at=[0, 0.03, 0.11], components=[
            {"type": "CapsuleCollider", "radius": 0.025, "height": 0.14, "direction": 0}, side_contact]),
        obj("Capsule_Rear", at=[0, 0.03, -0.11], components=[
            {"type": "CapsuleCollider", "radius": 0.025, "height": 0.14, "direction": 0}, side_contact]),
        # The roof trigger straddles the top of the body collider, so a car resting on its roof
        # has it reaching through the road's surface.
        obj("ColliderCarOnBack", at=[0, 0.075, -0.01], components=[
            {"type": "BoxCollider", "size": [0.1, 0.03, 0.18], "isTrigger": True},
            {"type": "CheckCarOnHisBack", "carController": "."}]),
    ]
    children += [obj("RayCastWheel_" + t, at=[s * WHEEL_X, RAY_Y, e * WHEEL_Z]) for (t, s, e) in WHEELS]
    children += [
        obj("t_ApplyForce", at=[0, COM_Y, 0.02]),
        obj("camTarget", at=[0, 0.1, -0.2]),
        obj("pivotCarSelection", components=[{"type": "pivotCarSelection"}]),
        obj("Pivot_FrontRight", at=[0.08, 0.03, 0.1]),
        obj("Pivot_RearRight", at=[0.08, 0.03, -0.1]),
        obj("a_Engine", components=[{"type": "AudioSource", "clip": "engine", "volume": 0.6, "loop": True,
                                     "mute": True, "playOnAwake": False}]),
        obj("a_Skid", components=[{"type": "AudioSource", "clip": "skid", "volume": 0.5, "loop": True,
                                   "mute": True, "playOnAwake": True}]),
        # The nose probe sits three levels below the car; it also tells the skid marks the nose is down.
        obj("Grp_Probes", children=[obj("Grp_Front", children=[
            obj("Front_Ray_SlowCar", at=[0, 0.02, 0.16], components=[
                {"type": "SlowDownCar", "refObj": "Grp_Probes/Grp_Front/Front_Ray_SlowCar", "rayDistance": 0.2,
                 "myLayer": OBSTACLE_MASK}])])]),
        grp_body,
        # Templates the car copies: a skid mark per wheel while it slides, a puff of smoke where it respawns.
        obj("SkidMark", active=False, components=[
            {"type": "Trail", "width": r4(WHEEL_WIDTH * 0.9), "minVertexDistance": 0.02, "maxPoints": 400,
             "color": [0.05, 0.05, 0.05, 0.6]}]),
        obj("RespawnCloud", active=False, components=[
            {"type": "ParticleSystem", "emissionRate": 0, "burst": 24, "lifetime": 0.8, "startSize": 0.08,
             "endSize": 0.3, "startColor": [0.95, 0.95, 0.95, 0.9], "endColor": [0.9, 0.9, 0.9, 0],
             "velocity": [0, 0.4, 0], "velocitySpread": 0.35, "shapeRadius": 0.08, "drag": 1.5,
             "maxParticles": 40, "looping": False, "duration": 0.2}]),
    ]

    wheel_x = [wheel_path % (t, t) for (t, _, _) in WHEELS]
    controller = {
        "type": "CarController",
        "myLayerMask": WHEEL_MASK,
        "curveRotation": curve([(0, 1), (1, 1)]),
        "curveAcceleration": curve([(0, 0.3), (1, 1)]),
        "MaxSpeed": tune["MaxSpeed"],
        "CarRotationSpeed": tune["CarRotationSpeed"],
        "springConstant": tune["springConstant"],
        "damperConstant": tune["damperConstant"],
        "restLength": tune["restLength"],
        "dis": 0.2,
        "offsetWheelFront": r4(WHEEL_RADIUS + 0.03),
        "offsetWheelRear": r4(WHEEL_RADIUS + 0.03),
        "eulerAngleVelocity": [0, tune["steerRate"], 0],
        "Force": tune["Force"],
        "BrakeForce": 35,
        "t_ApplyForce": "t_ApplyForce",
        "Coeff": 0.2,
        "refCoeffZ_Min": 0.5,
        "refCoeffZ_Max": 1.5,
        "CoeffZWhenCarIsSlow": 10,
        "CoeffZ": 1.5,
        "com": [0, COM_Y, 0],
        "RayCastWheels": ["RayCastWheel_" + t for (t, _, _) in WHEELS],
        "rearCapsuleCollider": "Capsule_Rear",
        "frontCapsuleCollider": "Capsule_Front",
        "Wheel_X_Rotate": wheel_x,
        "Wheel_Z_Rotate": [p + "/Wheel_Z_" + t for p, (t, _, _) in zip(wheel_x, WHEELS)],
        "audio_": "a_Engine",
        "objSkid_Sound": "a_Skid",
        "obj_CarImpact_Sound": ".",
        "CarBodyCollider": "BodyCollider",
        "carPathFollow": ".",
        "Capsule_Rear": "Capsule_Rear",
        "Capsule_Front": "Capsule_Front",
        "BodyCollider": "BodyCollider",
        "ColliderCarOnBack": "ColliderCarOnBack",
        "Grp_BodyPlusBlobShadow": "Grp_BodyPlusBlobShadow",
        "pivotCarSelection": "pivotCarSelection",
        "camTarget": "camTarget",
        "RespawnCloud": "RespawnCloud",
        # Fast enough that a car left standing on a slope leans its springs to world up before it creeps.
        "curve_01": curve([(0, 30), (1, 30)]),
    }
    ai = {
        "type": "CarAI",
        "enabled": False,
        "myLayerMask": OBSTACLE_MASK,
        "obj_pivotCheckCarCollisionRearRight": "Pivot_RearRight",
        "obj_pivotCheckCarCollisionFrontRight": "Pivot_FrontRight",
        "raycastLength": 2,
        "curveOvaidObstacle": curve([(0, 0), (1, 1)]),
    }
    components = [
        {"type": "Rigidbody", "mass": tune["mass"], "angularDrag": ANGULAR_DRAG},
        {"type": "AudioSource", "clip": "impact_small", "volume": 0.05, "playOnAwake": False},
        controller,
        ai,
        {"type": "CarPathFollow"},
        {"type": "impact"},
        {"type": "Vexa_Skid", "OffsetYPosition": r4(0.115 - WHEEL_RADIUS), "ObjTrail": "SkidMark"},
        {"type": "ChangeModels", "carBodyParent": "Grp_BodyPlusBlobShadow/Grp_Body",
         "wheel_FL_Parent": "Grp_BodyPlusBlobShadow/Grp_Wheel_FL",
         "wheel_FR_Parent": "Grp_BodyPlusBlobShadow/Grp_Wheel_FR",
         "wheel_RL_Parent": "Grp_BodyPlusBlobShadow/Grp_Wheel_RL",
         "wheel_RR_Parent": "Grp_BodyPlusBlobShadow/Grp_Wheel_RR"},
        {"type": "Nitro"},
        {"type": "Race_Nitro"},
    ]
    return {
        "name": root_name,
        "tag": "Car",
        "layer": CAR_LAYER,
        "components": components,
        "children": children,
    }


def dump(value, indent=0):
    """JSON with one object key per line and short lists kept on one line."""
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s "%s": %s' % (pad, k, dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and any(isinstance(v, (dict, list)) and not is_flat(v) for v in value):
        items = [pad + " " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def is_flat(v):
    return isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)


def check_table(table, where):
    def fail(msg):
        raise SystemExit("%s: %s" % (where, msg))
    cars = table.get("cars")
    if not isinstance(cars, list) or len(cars) != 64:
        fail("expected \"cars\": a list of 64 cars")
    colour = re.compile(r"^#[0-9A-Fa-f]{6}$")
    for i, c in enumerate(cars):
        at = "cars/%d" % i
        if c.get("index") != i:
            fail("%s/index: expected %d (cars are listed in market order)" % (at, i))
        if c.get("family") != i // 8:
            fail("%s/family: expected %d (eight cars per family)" % (at, i // 8))
        if c.get("shape") not in SHAPES:
            fail("%s/shape: expected one of %s" % (at, ", ".join(SHAPES)))
        for k in ("body", "accent"):
            if not isinstance(c.get(k), str) or not colour.match(c[k]):
                fail("%s/%s: expected a colour \"#RRGGBB\"" % (at, k))
        if not isinstance(c.get("name"), str) or not c["name"]:
            fail("%s/name: expected a display name" % at)
        t = c.get("tuning", {})
        for k in ("MaxSpeed", "Force", "steerRate", "CarRotationSpeed", "mass", "springConstant",
                  "damperConstant", "restLength"):
            if not isinstance(t.get(k), (int, float)) or t[k] <= 0:
                fail("%s/tuning/%s: expected a number above 0" % (at, k))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--table", default=os.path.join(ASSETS, "data", "car_table.json"))
    ap.add_argument("--out", default=os.path.join(ASSETS, "cars"))
    args = ap.parse_args()
    with open(args.table, encoding="utf-8") as fh:
        try:
            table = json.load(fh)
        except json.JSONDecodeError as e:
            raise SystemExit("%s: line %d column %d: %s" % (args.table, e.lineno, e.colno, e.msg))
    check_table(table, args.table)
    os.makedirs(args.out, exist_ok=True)
    for car in table["cars"]:
        path = os.path.join(args.out, "car_%02d.json" % car["index"])
        text = dump(car_prefab(car)) + "\n"
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as fh:
            fh.write(text)
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
