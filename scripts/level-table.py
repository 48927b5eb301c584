#!/usr/bin/env python3
"""Prints the per-level table of docs/level-design.md from a solver report.

    build/src/app/glint solve --all --report build/solve.json
    scripts/level-table.py build/solve.json
"""
import json
import sys

PACK = 20

# level: (element introduced or "", elements used, intent)
LEVELS = {
    1: ("", "walls", "aim and fire between the pillars; the side lines win too, only the middle one takes the star"),
    2: ("mirror", "mirror, wall", "one bank off a mirror; either mirror wins, the star lies on the right one's line"),
    3: ("", "mirror, wall", "twist: two banks in a row take both stars, one bank off the low mirror only wins"),
    4: ("", "walls", "walls bank too; the right wall's bank takes the star, the left wall's does not"),
    5: ("movable mirror", "movable mirror, wall", "slide the mirror to the one spot that sees launcher and goal"),
    6: ("tap rotation", "tap rotation, mirror, wall", "one tap wins to the right; three taps go round the left for every star"),
    7: ("turning ring", "turning ring, mirror, wall", "the short diagonal wins; turning the other way round the right side takes both stars"),
    8: ("pointer dial", "pointer dial, mirror, wall", "twist on turning: point right for the quick win, left for the loop over the top"),
    9: ("hold rotor", "hold rotor, mirror, wall", "one hold wins to the right; hold longer to go left past every star"),
    10: ("colour", "colour, mirror, wall", "turn cyan to pass the cyan barrier (one line: no bonus items)"),
    11: ("", "colour, mirror", "twist: several colours, pick the filter that opens the goal (one line: no bonus items)"),
    12: ("portal", "portal, mirror, wall", "in by one portal, out by the other (one line: no bonus items)"),
    13: ("", "movable mirror, portal, colour, mirror", "combination: place the mirror that sends the cyan shot through the portal"),
    14: ("track", "track, wall", "the mover only blocks while it rests, and only then throws a shadow; both stops win, the upper one takes the star"),
    15: ("hopper", "hopper, tap rotation, mirror, wall", "hit the hopper away, come back through the gap; turn the bank first"),
    16: ("breakable", "breakable, tap rotation, mirror, wall", "break the seal (one hit), come back through it (no bonus items)"),
    17: ("mirror pad", "mirror pad, mirror, wall", "tap the pad to place the mirror the line needs"),
    18: ("pusher", "pusher, mirror", "strike the pusher so its comet opens the gate mirror (no bonus items)"),
    19: ("", "colour, hopper, track, wall", "combination: cyan, hop the hopper away, catch the mover at rest"),
    20: ("turn knob", "turn knob, colour, breakable, track, mirror, wall",
         "combination: the near stop wins, the far stop comes round through the yellow side for the third star"),
    21: ("", "portal, tap rotation, mirror, wall",
         "twist on portals: one tap sends the shot through the portal shortcut, three go the long way past both stars"),
    22: ("", "colour, tap rotation, mirror, wall",
         "twist on colour: a barrier is a wall to every other colour; white walks in by the white floor, the third tap turns cyan for the side door past both stars"),
    23: ("", "portal, mirror, wall",
         "twist on portals: the shot leaves the exit the way it entered; the goal's light through the pillars lights the lane out of the exit, so bank in along it (one line: no bonus items)"),
    24: ("", "colour, portal, movable mirror, mirror, wall",
         "combination: only magenta enters the goal's box; the far spot sends the shot through the portal to the low filter, the near spot up past both stars to the side door"),
    25: ("", "colour, pointer dial, mirror, wall",
         "twist on colour: the last filter counts; cyan opens the first door, the corridor's yellow the second; point the dial along the low bank, or up the steep one past both stars"),
    26: ("", "colour, portal, turning ring, wall",
         "combination: the shot keeps its colour through a portal; turn the ring so the 67.5-degree shot crosses the cyan filter into the portal, and it comes out on the cyan door's line (one route: no bonus items)"),
    27: ("", "portal, mirror, wall",
         "twist on portals: either ring is an entry; the near one leads nowhere, the goal's box faces the near one, so bank low into the far one (one line: no bonus items)"),
    28: ("", "colour, tap rotation, mirror, wall",
         "two moves: turn the hub left and the elbow up; both side filters paint the shot cyan, and the hub's third step goes right round the top past both stars into the box's cyan lid"),
    29: ("", "colour, movable mirror, mirror, wall",
         "twist on colour: the yellow filter rides on the movable mirror, so the colour comes from where the mirror stands; at its start the cyan filter after it spoils the yellow, slid low it is the last filter before the yellow floor (one line: no bonus items)"),
    30: ("", "turn knob, mirror, wall",
         "twist on the knob: its blade is the lid of the goal's box, a barrier the tap opens; swung open it is the bank that turns the shot from the right wall's mirror up into the box (one line: no bonus items)"),
    31: ("", "portal, tap rotation, turn knob, wall",
         "combination, two moves: turn the hub left into the low portal, and open the lid; the shot leaves the high portal across the level and the open lid turns it up into the box (one line: no bonus items)"),
}
LEVELS[32] = LEVELS[22]  # placeholder: a copy of level 22 until level 32 lands
LEVELS[33] = LEVELS[23]  # placeholder: a copy of level 23 until level 33 lands
LEVELS[34] = LEVELS[24]  # placeholder: a copy of level 24 until level 34 lands
LEVELS[35] = LEVELS[25]  # placeholder: a copy of level 25 until level 35 lands
LEVELS[36] = LEVELS[26]  # placeholder: a copy of level 26 until level 36 lands
LEVELS[37] = LEVELS[27]  # placeholder: a copy of level 27 until level 37 lands
LEVELS[38] = LEVELS[28]  # placeholder: a copy of level 28 until level 38 lands
LEVELS[39] = LEVELS[29]  # placeholder: a copy of level 29 until level 39 lands
LEVELS[40] = LEVELS[30]  # placeholder: a copy of level 30 until level 40 lands
LEVELS[41] = LEVELS[21]  # placeholder: a copy of level 21 until level 41 lands
LEVELS[42] = LEVELS[22]  # placeholder: a copy of level 22 until level 42 lands
LEVELS[43] = LEVELS[23]  # placeholder: a copy of level 23 until level 43 lands
LEVELS[44] = LEVELS[24]  # placeholder: a copy of level 24 until level 44 lands
LEVELS[45] = LEVELS[25]  # placeholder: a copy of level 25 until level 45 lands
LEVELS[46] = LEVELS[26]  # placeholder: a copy of level 26 until level 46 lands
LEVELS[47] = LEVELS[27]  # placeholder: a copy of level 27 until level 47 lands
LEVELS[48] = ("", "pusher, breakable, mirror, wall",
              "twist on the pusher: the comet leaves opposite to the shot's rebound; the straight shot breaks the goal's seal but bounces back, so strike the pusher so its comet breaks the seal while the shot goes the long way round (one line: no bonus items)")
LEVELS[49] = ("", "pull, hopper, mirror, wall",
              "twist on the pull: the satellite is pulled to an anchor that rides on the hopper and blocks the goal's lane; hit the hopper, it hops away and the satellite follows, and the shot comes back off the far mirror through the cleared lane (one line: no bonus items)")
LEVELS[50] = ("", "track, mirror, wall",
              "light as information: the only light is in the goal's housing, and the beam out of its slot falls on the one mirror that turns the shot into it; the track's mover cuts the beam only while it rests across it, so the shot must cross while the beam runs whole (one line: no bonus items)")
LEVELS[51] = ("", "turn knob, hopper, mirror, wall",
              "the knob in a machine: the hopper plugs the goal's mouth; hit it away and the corner mirror sends the shot back low, where the knob's blade, once turned, lifts it up through the emptied mouth (one line: no bonus items)")
LEVELS[52] = ("", "mirror pad, track",
              "combination: the straight shot off the resting mover needs the left pad's mirror to turn it up into the box; placing both mirrors brings the steep shot across the track while the mover is away, past the star")
LEVELS[53] = ("", "breakable, track, wall",
              "combination: the 45-degree shot breaks the seal and falls away; only the mover, resting square to that fall, sends it straight back through the broken seal, so time the shot for the mover's stop (one line: no bonus items)")
LEVELS[54] = ("", "pusher, hopper, mirror, wall",
              "combination: the hopper plugs the goal's mouth and the shot cannot both move it and come back; strike the pusher so its comet knocks the hopper to its waypoint, where it is the bank that turns the shot, coming up the left side, across to the last mirror and up into the mouth (one line: no bonus items)")


def fmt(v):
    return "-" if v is None else str(v)


def main():
    report = json.load(open(sys.argv[1]))
    print("| pack | level | introduces | elements | intent | states | shots | winning | default wins | "
          "min moves | bonus items | simplest wins taking all | moves for all | win directions | s |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in report:
        n = r["level"]
        new, used, intent = LEVELS.get(n, ("?", "?", "?"))
        dirs = ", ".join(f"{d:g}" for d in r["winDirections"])
        print(f"| {(n - 1) // PACK + 1} | {n} | {new or '-'} | {used} | {intent} | {r['states']} | {r['shots']} | "
              f"{r['winning']} | {'yes' if r['defaultShotWins'] else 'no'} | {fmt(r['minMovesToWin'])} | "
              f"{r['bonusItems']} | {r['simplestWinsAllBonus']} of {r['simplestWins']} | {fmt(r['minMovesAllBonus'])} | "
              f"{dirs} | {r['seconds']} |")


if __name__ == "__main__":
    main()
