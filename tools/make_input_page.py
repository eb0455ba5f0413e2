#!/usr/bin/env python3
"""Writes the input settings page (assets/prefabs/menu/input_settings.json): two player
columns of nine remapping rows each, the device-mode buttons, the restore-defaults and back
buttons and the hint bar, with the SetupInputs lists pointing at every row. Positions are
reference pixels of a 1920x1080 canvas. Run it again after changing the layout and commit what
it writes.

    tools/make_input_page.py [--out FILE]
"""
import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "prefabs", "menu", "input_settings.json")
STYLE = "data/ui_style.json"

ACTIONS = ["Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"]
# English label and language-table id of each action row, in action-slot order.
ACTION_LABELS = [("Steer left", 353), ("Steer right", 354), ("Accelerate", 355), ("Brake / reverse", 356),
                 ("Extra", 357), ("Respawn", 358), ("Confirm", 359), ("Back", 360), ("Pause", 361)]

MARGIN = 64
GUTTER = 24
COLUMN_W = (1920 - 2 * MARGIN - GUTTER) // 2   # six of the twelve grid columns each
ROW_TOP = 256
ROW_PITCH = 60
ROW_H = 56
BUTTON_W = 460


def rect(x, y, w, h):
    """A rectangle by its top-left corner, measured from the page's top-left."""
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "sizeDelta": [w, h], "anchoredPosition": [x, -y]}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(value, size_role, color_role="text", align="MiddleLeft", text_id=None):
    comps = [{"type": "Text", "text": value, "fontSize": 30, "alignment": align, "wrap": False},
             {"type": "StyleRole", "style": STYLE, "textColor": color_role, "fontSize": size_role}]
    if text_id is not None:
        comps.append({"type": "Set_Lnague_Text", "Text_ID": text_id})
    return comps


def label(name, x, y, w, h, value, size_role, color_role="text", align="MiddleLeft", text_id=None):
    return {"name": name, "components": [rect(x, y, w, h)] + text(value, size_role, color_role, align, text_id)}


def hint_bar(x, y, w, h):
    """The shared hint bar, centred between the two bottom buttons: change, cancel (Escape only) and move."""
    placed = {":RectTransform." + k: v for k, v in rect(x, y, w, h).items() if k != "type"}
    return {"prefab": "prefabs/ui/hint_bar.json", "name": "Hint", "set": {
        **placed, ":HintBar.alignment": "MiddleCenter",
        "Select/Label:Set_Lnague_Text.Text_ID": 503,
        "Back/Label:Set_Lnague_Text.Text_ID": 504, "Back:HintAction.pad": []}}


def button(name, x, y, w, h, caption, color_role, tag, on_click=(), text_id=None, size_role="bodySize"):
    """A button whose caption is its child "txt", as the remapping screen expects."""
    return {"name": name, "tag": tag, "components": [
        rect(x, y, w, h),
        {"type": "Image", "sprite": "rounded", "color": "#2B4466"},
        {"type": "StyleRole", "style": STYLE, "imageColor": color_role},
        {"type": "Button", "onClick": list(on_click)}],
        "children": [{"name": "txt", "components": [fill()] + text(caption, size_role, "text", "MiddleCenter", text_id)}]}


def column(player):
    x0 = MARGIN + (player - 1) * (COLUMN_W + GUTTER)
    name = "Column_J%d" % player
    children = [
        label("Heading", 0, 0, 420, 64, "Player %d" % player, "headingSize", text_id=350 + player),
        button("Btn_Choose_Controller_J%d" % player, COLUMN_W - 360, 0, 360, 64, "Keyboard", "secondary",
               "btnNavigationInputMenu",
               [{"target": "", "component": "SetupInputs", "method": "ControllerType", "argument": player - 1}]),
    ]
    lists = {"Names": [], "Buttons": [], "Shadow": [], "InputNames": []}
    for slot, action in enumerate(ACTIONS):
        y = ROW_TOP - 176 + slot * ROW_PITCH
        caption, text_id = ACTION_LABELS[slot]
        shadow = "Shadow_%s_J%d" % (action, player)
        row_name = "Name_%s_J%d" % (action, player)
        btn = "Btn_%s_J%d" % (action, player)
        children.append({"name": shadow, "components": [
            rect(0, y, COLUMN_W, ROW_H),
            {"type": "Image", "color": "#16263DCC" if slot % 2 == 0 else "#2B44668C"}]})
        children.append(label(row_name, 24, y, COLUMN_W - BUTTON_W - 48, ROW_H, caption, "bodySize",
                              text_id=text_id))
        children.append(button(btn, COLUMN_W - BUTTON_W - 6, y + 4, BUTTON_W, ROW_H - 8, "", "secondary",
                               "btnRemapInput"))
        lists["Names"].append("%s/%s" % (name, row_name))
        lists["Buttons"].append("%s/%s" % (name, btn))
        lists["Shadow"].append("%s/%s" % (name, shadow))
        lists["InputNames"].append("%s/%s/txt" % (name, btn))
    info_y = ROW_TOP - 176 + len(ACTIONS) * ROW_PITCH + 4
    children.append(label("Info_J%d" % player, 24, info_y, COLUMN_W - 48, 48, "", "bodySize", "gold"))
    lists["Info"] = "%s/Info_J%d" % (name, player)
    obj = {"name": name, "components": [rect(x0, 176, COLUMN_W, 720)], "children": children}
    return obj, lists


def page():
    col1, lists1 = column(1)
    col2, lists2 = column(2)
    back_calls = [{"target": "", "component": "SetupInputs", "method": "StopAllInputRoutines"}]
    return {
        "name": "Page_InputSettings",
        "components": [
            fill(),
            {"type": "CanvasGroup"},
            {"type": "SetupInputs", "b_Enabled": True, "ListOfVisualizationObjects": [lists1, lists2],
             "defaultInputsValues": "data/default_inputs_values.json"},
        ],
        "children": [
            {"name": "Dim", "components": [fill(), {"type": "Image", "color": "#0E1A2BB3"},
                                           {"type": "StyleRole", "style": STYLE, "imageColor": "background"}]},
            label("Title", MARGIN, MARGIN, 1200, 80, "CONTROLS", "titleSize", text_id=350),
            col1,
            col2,
            # Untagged like the menus' other back buttons: Escape, B and a pad's Validate press it.
            button("btn_Back", MARGIN, 1080 - MARGIN - 88, 300, 88, "Back", "secondary", "Untagged",
                   back_calls, text_id=362, size_role="buttonSize"),
            button("Btn_DefaultValue", 1920 - MARGIN - 420, 1080 - MARGIN - 88, 420, 88, "Default keys", "primary",
                   "btnNavigationInputMenu",
                   [{"target": "", "component": "SetupInputs", "method": "DefaultInputsParameters"}],
                   text_id=363, size_role="buttonSize"),
            hint_bar(MARGIN + 300 + GUTTER, 1080 - MARGIN - 72, 1920 - 2 * MARGIN - 720 - 2 * GUTTER, 56),
        ],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT)
    args = parser.parse_args()
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(page(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
