#!/usr/bin/env python3
"""Prints the per-level table of docs/level-design.md from a solver report.

    build/src/app/glint solve --all --report build/solve.json
    scripts/level-table.py build/solve.json
"""
import json
import statistics
import sys

PACK = 20

# level: (element introduced or "", elements used, intent)
LEVELS = {
    1: ("", "walls", "aim and fire between the pillars; the side lines win too, only the middle one takes the star"),
    2: ("mirror", "mirror, wall", "one bank off a mirror; either mirror wins, the star lies on the right one's line"),
    3: ("", "mirror, wall", "twist: two banks in a row take both stars, one bank off the low mirror only wins"),
    4: ("", "walls", "walls bank too; the right wall's bank takes the star, the left wall's does not"),
    5: ("movable mirror", "movable mirror, wall", "slide the mirror to the one spot that sees launcher and goal"),
    6: ("tap rotation", "tap rotation, mirror, wall", "one tap wins to the right; three taps go round the left past both stars"),
    7: ("turning ring", "turning ring, mirror, wall", "the short diagonal wins; turning the other way round the right side takes the star"),
    8: ("pointer dial", "pointer dial, mirror, wall", "twist on turning: point right for the quick win, left for the loop over the top past both stars"),
    9: ("hold rotor", "hold rotor, mirror, wall", "one hold wins to the right; hold longer to go left past both stars"),
    10: ("colour", "colour, tap rotation, mirror, wall", "turn cyan to pass the cyan barrier; a tap mirror stands across the lane: one tap opens it, a second throws the shot right past the star and back off the pillar through the gate's side"),
    11: ("", "colour, mirror", "twist: several colours, pick the filter that opens the goal (one line: no bonus items)"),
    12: ("portal", "portal, tap rotation, mirror, wall", "in by one portal, out by the other; one tap of the mirror beside the launcher banks the shot off the deflector into the portal, three send it up past the star to the bank, and it leaves the exit down onto the vault floor and up into the goal"),
    13: ("", "movable mirror, portal, colour, mirror", "combination: place the mirror that sends the cyan shot through the portal"),
    14: ("track", "track, wall", "the mover only blocks while it rests, and only then throws a shadow; both stops win, the upper one takes the star"),
    15: ("hopper", "hopper, tap rotation, mirror, wall", "hit the hopper away, come back through the gap; turn the bank first"),
    16: ("breakable", "breakable, tap rotation, mirror, wall", "break the seal (one hit), come back through it (no bonus items)"),
    17: ("mirror pad", "mirror pad, mirror, wall", "tap the pad to place the mirror the line needs"),
    18: ("pusher", "pusher, mirror", "strike the pusher so its comet opens the gate mirror (no bonus items)"),
    19: ("", "colour, hopper, track, tap rotation, wall", "combination: cyan, hop the hopper away, catch the mover at rest; a tap mirror leans across the climb and must stand upright first, or the straight shot is thrown aside"),
    20: ("turn knob", "turn knob, colour, breakable, track, mirror, wall",
         "combination: the near stop wins, the far stop comes round through the yellow side for the star"),
    21: ("", "portal, tap rotation, mirror, wall",
         "twist on portals: one tap sends the shot through the portal shortcut, three go the long way past the star"),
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
    32: ("", "colour, hold rotor, mirror, wall",
         "twist on the hold: how long you hold picks the filter; the short turn paints the shot cyan, the longest magenta, both lanes go round to a yellow door; only the five-step turn sends it steep through the yellow filter and off the side mirror into the box (one line: no bonus items)"),
    33: ("", "portal, mirror pad, mirror, wall",
         "twist on the pad: two pads stand on the exit portal's way out; the shot leaves the exit the way it entered, so bank off the right mirror into the entry heading up-left; tap only the far pad, whose mirror turns the shot into the box (the near pad's would throw it up past the box) (one line: no bonus items)"),
    34: ("", "portal, turning ring, mirror, wall",
              "twist on portals: two pairs; the amber exit sits right under the goal's box but throws the shot at its floor, the violet exit is far off on the right but on the box's mouth line; the ring's mirror stands across both ways: turned to lie along the violet line it lets the low 157.5-degree shot through, turned a step steeper it banks the straight shot past the star into the mouth"),
    35: ("", "colour, turning ring, mirror, wall",
         "the last filter counts, on a loop: the ring sends the 112.5-degree shot round either way; the short way left crosses the magenta filter first and arrives yellow, so turn the ring for the long way right, yellow first and magenta last, into the magenta doors (one route: no bonus items)"),
    36: ("", "colour, portal, movable mirror, mirror, wall",
         "combination, two moves: only cyan opens the goal's box, and the cyan filter lies on the exit portal's way out heading left; slide the first mirror onto the 67.5-degree line so the shot enters heading left, and the second onto the lane under the box; slid to the far spot instead it goes round the top past both stars into the cyan lid"),
    37: ("", "hold rotor, portal, wall",
              "combination: the rotor's angle picks the ring; the ring beside the goal's box is the exit, so hold long to send the shot left into the low ring, and it leaves the high one heading left into the box (one line: no bonus items)"),
    38: ("", "mirror pad, colour, mirror, wall",
              "combination: only cyan opens the goal's side door, and the pad's mirror turns a shot falling onto it into the door; placed, it also cuts the straight climb to the filter, so bank round the right and down through the filter, or round the far side past both stars"),
    39: ("", "turning ring, tap rotation, colour, portal, wall",
              "combination, two moves: turn the ring so the 67.5-degree shot goes left through the cyan filter and the cyan gate into the low ring; it leaves the high ring still heading down-left, and one tap on the elbow turns it up through the yellow filter into the yellow lid (one line: no bonus items)"),
    40: ("", "tap rotation, turn knob, colour, portal, mirror, wall",
              "finale: only magenta passes either door of the goal's box, and either ring is an entry; one tap sends the shot up into the left ring, out of the right one through its filter, and the opened knob turns it into the right door; two taps send it the other way round past both stars, out of the left ring through its filter into the left door"),
    41: ("", "track, mirror, wall", "the mover is a mirror and each stop sends the shot its own way: the high stop straight into the goal, the low stop round the corner mirror past the star"),
    42: ("", "hopper, mirror, wall", "twist on the hopper: its next spot is a bank on the shot's own way; hit it, and the loop round the mirrors comes back to it where it landed and is turned into the goal (one line: no bonus items)"),
    43: ("", "breakable, mirror, wall", "twist on the breakable: the lid is the bank and the door; hit it slantwise and the mirror below that faces back sends the shot through the gap the hit made; the other mirror faces away, the straight shot only breaks it (one line: no bonus items)"),
    44: ("pull", "pull, mirror, wall", "two bodies are pulled round the anchor and cross the launcher's upward lines; watch the orbit and shoot when the way is clear: up the right mirror, or straight up past the star to the top mirror"),
    45: ("", "track, wall", "twist on tracks: two movers, the gate twice as quick as the bank; shoot when the bank rests at its near stop (its shadow shows it) and the gate will be out of the lane as the shot passes (one line: no bonus items)"),
    46: ("", "hopper, mirror, wall", "twist on the hopper, two of them: a hop can close a line as well as open one; the bank hopper turns the shot to the side door and lands in it first, so hit the bottom door's hopper instead and come back up through it off the low mirror (one line: no bonus items)"),
    47: ("", "breakable, tap rotation, mirror, wall", "twist on the breakable: the seal takes two hits, as its pips show; turn the low mirror twice to face it, so the shot comes back for the second, breaking hit, runs down the launch line to the mirror under the launcher and up through the gap (either way round the one loop: no bonus items)"),
    48: ("", "pusher, breakable, tap rotation, mirror, wall", "twist on the pusher: the comet leaves opposite to the shot's rebound; the straight shot breaks the goal's seal but bounces back, so strike the pusher so its comet breaks the seal, and turn the low mirror once so the rebound goes the long way round and comes in after it; three turns send the rebound off the lift mirror past the star to the same corner"),
    49: ("", "pull, hopper, tap rotation, mirror, wall", "twist on the pull: the satellite is pulled to an anchor that rides on the hopper and blocks the goal's lane; the low mirror sends the hopper's rebound up the clear left side, but hit, the hopper hops there with the satellite, tilted, and throws the shot away; turn the mirror once and the rebound runs straight back through the lane they left into the goal (one line: no bonus items)"),
    50: ("", "track, mirror, wall", "light as information: the only light is in the goal's housing, and the beam out of its slot falls on the one mirror that turns the shot into it; the track's mover cuts the beam only while it rests across it, so the shot must cross while the beam runs whole (one line: no bonus items)"),
    51: ("", "turn knob, hopper, mirror, wall", "the knob in a machine: the hopper plugs the goal's mouth; hit it away and the corner mirror sends the shot back low, where the knob's blade, once turned, lifts it up through the emptied mouth (one line: no bonus items)"),
    52: ("", "mirror pad, track", "combination: the straight shot off the resting mover needs the left pad's mirror to turn it up into the box; placing both mirrors brings the steep shot across the track while the mover is away, past the star"),
    53: ("", "breakable, track, wall", "combination: the 45-degree shot breaks the seal and falls away; only the mover, resting square to that fall, sends it straight back through the broken seal, so time the shot for the mover's stop (one line: no bonus items)"),
    54: ("", "pusher, hopper, tap rotation, mirror, wall", "combination, two moves: the hopper plugs the goal's mouth and the shot cannot both move it and come back; strike the pusher so its comet knocks the hopper to its waypoint, and turn the low mirror to send the rebound up at that empty ring: the hopper lands there first and is the bank that turns the shot across; turn the last mirror too, so it lifts the shot up into the mouth (one line: no bonus items)"),
}
LEVELS[55] = ("", "colour, hopper, track, mirror, wall",
              "combination, timing and colour: the cyan ring colours the 67.5-degree shot; caught at rest on its low stop the mover banks it to the floor door; caught late in its rest on the high stop it sends the shot into the hopper, which hops aside, and with the mover gone the shot comes back off the right wall through the gap and the side door past both stars")
LEVELS[56] = ("", "pull, track, mirror, wall",
              "combination: a moon circles the goal on its pull; caught on its high stop the mover banks the 112.5-degree shot straight in from the side, caught on its low stop it sends the shot round the mirrors past both stars and down through the moon's path, which must be clear just then")
LEVELS[57] = ("", "breakable, portal, tap rotation, mirror, wall",
              "combination: the seal under the goal takes two hits, the shot only one pass; its rebound falls into a portal whose exit throws it down at the floor mirror, which stands on end; turn it twice to lie flat and it sends the shot back at the seal, so the loop knocks again and the third pass goes through (one line: no bonus items)")
LEVELS[58] = ("", "pusher, pull, mirror, wall",
              "combination: strike the pusher; its comet flies off against the rebound, through the ring of three moons circling its well, and the well opens the gate mirror the rebound needs; shoot when a gap between the moons faces the pusher (one line: no bonus items)")
LEVELS[59] = ("", "track, hopper, breakable, tap rotation, turn knob, mirror, wall",
              "combination, two moves: turn the bank once and open the knob; the 135-degree shot banks up the mover's rail; from its high stop it goes round the left mirrors, from its low stop to the hopper, which turns it up and hops ahead to its waypoint to turn it again, past both stars; either way the seal turns it down as it breaks and the open blade turns it into the goal")
LEVELS[60] = ("", "colour, portal, track, pull, tap rotation, mirror, wall",
              "finale: only magenta enters the goal; one turn of the bank sends the 22.5-degree shot up through the right filter to the mover, which at rest turns it in by the right door; a second turn sends it left into the portal, out along the top through the other filter past both stars and down round the moon's orbit to the left door, which the moon must leave clear")


def fmt(v):
    return "-" if v is None else str(v)


def main():
    report = json.load(open(sys.argv[1]))
    print("| pack | level | introduces | elements | intent | states | choices | winning choices | decision bits | "
          "shots | winning | default wins | min moves | bonus items | simplest wins taking all | moves for all | "
          "win directions | s |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    bits = {}
    for r in report:
        n = r["level"]
        new, used, intent = LEVELS.get(n, ("?", "?", "?"))
        dirs = ", ".join(f"{d:g}" for d in r["winDirections"])
        b = r.get("decisionBits")
        if b is not None:
            bits.setdefault((n - 1) // PACK + 1, []).append(b)
        print(f"| {(n - 1) // PACK + 1} | {n} | {new or '-'} | {used} | {intent} | {r['states']} | "
              f"{fmt(r.get('choices'))} | {fmt(r.get('winningChoices'))} | {fmt(None if b is None else round(b, 2))} | "
              f"{r['shots']} | {r['winning']} | {'yes' if r['defaultShotWins'] else 'no'} | {fmt(r['minMovesToWin'])} | "
              f"{r['bonusItems']} | {r['simplestWinsAllBonus']} of {r['simplestWins']} | {fmt(r['minMovesAllBonus'])} | "
              f"{dirs} | {r['seconds']} |")
    print()
    for pack, values in sorted(bits.items()):
        print(f"Pack {pack}: median {statistics.median(values):.2f} decision bits over {len(values)} levels.")


if __name__ == "__main__":
    main()
