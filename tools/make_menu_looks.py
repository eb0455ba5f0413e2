#!/usr/bin/env python3
"""Writes the car-selection and track-carousel page contents under assets/prefabs/menu/.

The car page: a large card per human slot (the 3D car turning on its stand, seen by a camera
that sits in the card), its name and speed label, arrow buttons at both sides; under them the
combined panel ("carSelection_J4Plus") with the computer slots 1-3 as smaller pictures. The
stands stand far below the menu's own view. Run from the repository root; edit here, then run.
"""
import json
import os

STYLE = "data/ui_style.json"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "prefabs", "menu")


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(name, r, role="text", size_role="bodySize", align="MiddleCenter", text_id=None, value=""):
    comps = [r, {"type": "Text", "text": value, "fontSize": 30, "alignment": align, "wrap": False},
             {"type": "StyleRole", "style": STYLE, "textColor": role, "fontSize": size_role}]
    if text_id is not None:
        comps.append({"type": "Set_Lnague_Text", "Text_ID": text_id})
    return {"name": name, "components": comps}


def frame(name, r, role="panelBorder", children=None):
    return {"name": name, "components": [r, {"type": "Image", "sprite": "rounded_frame", "color": "#2B4466",
                                             "raycastTarget": False},
                                         {"type": "StyleRole", "style": STYLE, "imageColor": role}],
            "children": children or []}


def arrow(name, side, slot, method):
    x = 0 if side == "left" else 1
    return {"name": name, "components": [
        rect((x, 0.5), pivot=(x, 0.5), size=(84, 84), pos=(16 if side == "left" else -16, 0)),
        {"type": "Image", "sprite": "arrow_" + side, "color": "#FF5A1F"},
        {"type": "StyleRole", "style": STYLE, "imageColor": "primary"},
        {"type": "Button", "navigation": {"mode": "None"},
         "onClick": [{"target": "CarSelection", "component": "CarSelection", "method": method, "argument": slot}]}]}


BIG = (840, 330)     # the 3D view of a human slot's card, reference pixels
SMALL = (400, 132)   # a computer slot's picture


def big_card(name, slot, label_id, label_name, arrows_name, active=True):
    view = frame("View_" + str(slot), rect((0.5, 1), pivot=(0.5, 1), size=BIG, pos=(0, 0)), children=[
        text(label_name, rect((0, 1), pivot=(0, 1), size=(300, 48), pos=(24, -14)), "textSecondary",
             "bodySize", "MiddleLeft", label_id),
        {"name": arrows_name, "components": [rect((0, 0), (1, 1), size=(0, 0))],
         "children": [arrow("Arrow_Left", "left", slot, "lastCar"), arrow("Arrow_Right", "right", slot, "NextCar")]},
    ])
    return {"name": name, "active": active, "components": [rect(size=(BIG[0], BIG[1] + 96))], "children": [
        view,
        text("CarName_" + str(slot), rect((0.5, 0), pivot=(0.5, 0), size=(BIG[0], 52), pos=(0, 40)), "text",
             "headingSize"),
        text("CarSpeed_" + str(slot), rect((0.5, 0), pivot=(0.5, 0), size=(BIG[0], 40), pos=(0, 0)),
             "textSecondary", "bodySize"),
    ]}


def small_card(slot):
    # Views of the small cards are "SmallView_" + slot: the big card of slot 1 has "View_1".
    # Its picture's name holds "J" + (slot + 1), and the name under it is its first child.
    pic = "Picture_J" + str(slot + 1)
    return {"name": pic, "components": [rect(size=(SMALL[0], SMALL[1] + 44)),
                                        {"type": "Image", "sprite": "white", "color": "#00000000",
                                         "raycastTarget": False}],
            "children": [
                text("CarName_" + str(slot), rect((0.5, 0), pivot=(0.5, 0), size=(SMALL[0], 40)), "text", "bodySize"),
                frame("SmallView_" + str(slot), rect((0.5, 1), pivot=(0.5, 1), size=SMALL)),
            ]}


def stand(slot):
    # Far below the menu camera's view and apart from each other, so each camera sees one car.
    x = 40.0 * slot
    return {"name": "Stand_" + str(slot), "position": [x, -400, 0], "children": [
        {"name": "Turntable_" + str(slot), "components": [{"type": "SimpleRotation", "speed": 36, "dir": [0, 1, 0]}]},
        {"name": "Plinth", "position": [0, -0.03, 0], "components": [
            {"type": "MeshFilter", "mesh": {"primitive": "cylinder", "radius": 0.21, "height": 0.04, "segments": 48}},
            {"type": "MeshRenderer", "color": "#2B4466"}]},
    ]}


def stand_camera(slot, target, depth):
    return {"name": "StandCamera_" + target.replace("/", "_"), "position": [40.0 * slot, -400 + 0.13, -0.5], "rotation": [13, 0, 0],
            "components": [
                {"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.05, "farClipPlane": 30, "depth": depth,
                 "backgroundColor": "#16263D"},
                {"type": "CameraOnRect", "target": target}]}


def car_selection():
    slots = []
    for s in range(4):
        slot = {"currentCarSelection": 0, "pivotToSpawnCar": "Turntable_" + str(s), "txt_CarName": "CarName_" + str(s)}
        if s < 2:
            slot["txt_CarSpeed"] = "CarSpeed_" + str(s)
        slots.append(slot)
    cards = {"name": "Cards", "components": [
        rect((0.5, 1), pivot=(0.5, 1), size=(0, BIG[1] + 96), pos=(0, -160)),
        {"type": "HorizontalLayoutGroup", "spacing": 48, "childAlignment": "UpperCenter", "fitContent": True}],
        "children": [big_card("Card_P1", 0, 303, "Label_P1", "Buttons_Choose_Car_P1"),
                     big_card("J2", 1, 304, "TextPlayer2", "Buttons_Choose_Car")]}
    j4plus = {"name": "carSelection_J4Plus", "components": [rect((0.5, 1), pivot=(0.5, 1), size=(1400, 240),
                                                                 pos=(0, -640))],
              "children": [
                  text("Opponents", rect((0.5, 1), pivot=(0.5, 1), size=(1400, 48)), "textSecondary", "bodySize",
                       "MiddleCenter", 302),
                  {"name": "Pictures", "components": [
                      rect((0.5, 1), pivot=(0.5, 1), size=(0, SMALL[1] + 44), pos=(0, -60)),
                      {"type": "HorizontalLayoutGroup", "spacing": 36, "childAlignment": "UpperCenter",
                       "fitContent": True}],
                   "children": [small_card(1), small_card(2), small_card(3)]},
              ]}
    showroom = {"name": "Showroom", "children": [
        {"name": "Sun", "components": [{"type": "SceneLighting", "sunDirection": [-0.4, -0.8, 0.5],
                                        "skyAmbient": "#8C99AD", "groundAmbient": "#4D4A45",
                                        "horizonColor": "#3A5478", "fog": False}]},
        *[stand(s) for s in range(4)],
        stand_camera(0, "View_0", 1), stand_camera(1, "View_1", 2),
        stand_camera(1, "SmallView_1", 3), stand_camera(2, "SmallView_2", 4), stand_camera(3, "SmallView_3", 5)]}
    return {"name": "CarSelection", "components": [
        rect((0, 0), (1, 1), size=(0, 0)),
        {"type": "CarSelection", "ListOfCars": slots, "parentMenu": "CarSelection",
         "inventoryItemCar": "data/inventory_car.json", "b_DisplayCarName": True}],
        "children": [cards, j4plus, showroom]}


CURRENT = (640, 400)  # the current track's picture; the previous and next ones are smaller
SIDE = (384, 240)


def picture(name, size, pos, extra=None):
    comps = [rect(size=size, pos=pos), {"type": "Image", "sprite": "", "color": "#FFFFFF", "raycastTarget": False},
             {"type": "TrackPictureImage", **(extra or {})}]
    return {"name": name, "components": comps, "children": [
        frame(name + "_Frame", rect((0, 0), (1, 1), size=(8, 8)))]}


def padlock():
    # A padlock drawn from the sheet's shapes: a ring for the shackle over a rounded body.
    return {"name": "Padlock_Icon", "active": False, "components": [rect(size=(120, 140), pos=(0, 10))], "children": [
        {"name": "Shackle", "components": [rect((0.5, 1), pivot=(0.5, 1), size=(84, 84)),
                                           {"type": "Image", "sprite": "ring", "color": "#F4F7FB"}]},
        {"name": "Body", "components": [rect((0.5, 0), pivot=(0.5, 0), size=(120, 90)),
                                        {"type": "Image", "sprite": "rounded", "color": "#F4F7FB"}]},
        {"name": "Keyhole", "components": [rect((0.5, 0), pivot=(0.5, 0.5), size=(22, 22), pos=(0, 45)),
                                           {"type": "Image", "sprite": "circle", "color": "#16263D"}]},
    ]}


def track_carousel():
    current = picture("S_CurrentScene", CURRENT, (0, 40), {"padlock": "Padlock_Icon", "txt_Setting": "SettingName"})
    current["children"].append(padlock())
    return {"name": "TrackCarousel", "components": [rect((0, 0), (1, 1), size=(0, 0))], "children": [
        picture("S_LastScene", SIDE, (-560, 40), {"carouselOffset": -1}),
        picture("S_NextScene", SIDE, (560, 40), {"carouselOffset": 1}),
        current,
        text("SettingName", rect(size=(640, 40), pos=(0, -278)), "textSecondary", "bodySize"),
    ]}


def loading_bar():
    return {"name": "LoadingBar", "components": [rect(size=(900, 28), pos=(0, -90))], "children": [
        {"name": "Track", "components": [rect((0, 0), (1, 1), size=(0, 0)),
                                         {"type": "Image", "sprite": "rounded", "color": "#2B4466"},
                                         {"type": "StyleRole", "style": STYLE, "imageColor": "secondary"}]},
        {"name": "Fill", "components": [rect((0, 0), (1, 1), size=(0, 0)),
                                        {"type": "Image", "sprite": "rounded", "color": "#FF5A1F",
                                         "fillMethod": "Horizontal", "fillAmount": 0},
                                        {"type": "StyleRole", "style": STYLE, "imageColor": "primary"},
                                        {"type": "LoadingBar"}]},
    ]}


def write(name, obj):
    path = os.path.join(ROOT, name)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("car_selection.json", car_selection())
    write("track_carousel.json", track_carousel())
    write("loading_bar.json", loading_bar())
