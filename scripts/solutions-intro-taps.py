#!/usr/bin/env python3
"""Keeps the shipped solutions playable with fresh preferences now that a level shows a
first-time card for each element kind it uses (IntroCard on the kind's template).

For every assets/solutions/NNN.json: counts the distinct card keys of level NNN (its objects and,
through them, their templates), removes the dismissing taps an earlier run added, then adds one
tap on the card page per card at frames 2, 4, ... and moves every other event later by the
frames the cards were up (the game clock stands still meanwhile). Running it again gives the
same files. Usage: scripts/solutions-intro-taps.py [ASSETS_DIR]
"""
import json
import os
import sys

CARD_PATH = "Menu/Intro Cards/Card"


def card_keys(obj, templates, assets, seen_templates, keys):
    if not isinstance(obj, dict):
        return
    name = obj.get("template")
    if isinstance(name, str) and name not in seen_templates:
        seen_templates.add(name)
        file = os.path.join(assets, "templates", name + ".json")
        if name not in templates and os.path.exists(file):
            with open(file, encoding="utf-8") as f:
                templates[name] = json.load(f)
        if name in templates:
            card_keys(templates[name], templates, assets, seen_templates, keys)
        seen_templates.discard(name)
    for c in obj.get("components", []) or []:
        if isinstance(c, dict) and c.get("type") == "IntroCard" and c.get("key"):
            keys.add(c["key"])
    for child in obj.get("children", []) or []:
        card_keys(child, templates, assets, seen_templates, keys)


def level_scene(assets, level):
    with open(os.path.join(assets, "project.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    if level >= len(scenes):
        return None
    with open(os.path.join(assets, scenes[level]["path"]), encoding="utf-8") as f:
        return json.load(f)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    folder = os.path.join(assets, "solutions")
    templates = {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json"):
            continue
        level = int(file[:-5])
        scene = level_scene(assets, level)
        if scene is None:
            print(f"{file}: level {level} is not in the scene list; left alone", file=sys.stderr)
            continue
        keys = set()
        for o in scene.get("objects", []):
            card_keys(o, templates, assets, set(), keys)
        path = os.path.join(folder, file)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        events = doc.get("events", [])
        old = [e for e in events if e.get("type") == "tap" and e.get("path") == CARD_PATH]
        rest = [e for e in events if not (e.get("type") == "tap" and e.get("path") == CARD_PATH)]
        shift_old = 2 * len(old)
        shift = 2 * len(keys)
        for e in rest:
            e["frame"] = e["frame"] - shift_old + shift
        taps = [{"frame": 2 * (i + 1), "type": "tap", "path": CARD_PATH} for i in range(len(keys))]
        doc["events"] = taps + rest
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")
        if len(old) != len(keys):
            print(f"{file}: {len(keys)} card(s) {sorted(keys)}")


if __name__ == "__main__":
    main()
