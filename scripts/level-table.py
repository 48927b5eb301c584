#!/usr/bin/env python3
"""The per-level table of docs/level-design.md, with each pack's medians, from a solver report.

    scripts/level-table.py --update          # search every level, rewrite the table in the docs
    scripts/level-table.py build/solve.json  # print the table of a report made before:
        build/src/app/glint solve --all --report build/solve.json
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOC = os.path.join(ROOT, "docs", "level-design.md")
BEGIN = "<!-- level table: scripts/level-table.py --update -->"
END = "<!-- end of level table -->"

PACK = 20

# level: (element introduced or "", elements used, intent)
LEVELS = {
    1: ("", "walls", "aim and fire between the pillars; the side lines win too, only the middle one takes the star"),
    2: ("mirror", "mirror, wall", "one bank off a mirror; either mirror wins, the star lies on the right one's line"),
    3: ("", "mirror, wall", "twist: two banks in a row take both stars, one bank off the low mirror only wins"),
    4: ("", "walls", "walls bank too; the right wall's bank takes the star, the left wall's does not"),
    5: ("movable mirror", "movable mirror, wall", "slide the mirror to the one spot that sees launcher and goal"),
    6: ("tap rotation", "tap rotation, mirror, wall", "one tap wins to the right; three taps go round the left past both stars"),
    7: ("turning ring", "turning ring, tap rotation, mirror, wall",
         "the ring's half steps decide: turned 67.5 degrees the straight shot leaves it on the short diagonal into the goal, turned the other way it goes up the other diagonal past the star to the top mirror, which must be tapped once to face the goal; no quarter turn wins"),
    8: ("pointer dial", "pointer dial, tap rotation, mirror, wall",
         "the dial carries its mirror out on its arm, so where it points decides where the mirror stands: point it down-left or up-left for the right-hand ways, down-right to stand the mirror on the launch line for the loop over the top past both stars, once the top left mirror is tapped to face along it"),
    9: ("hold rotor", "hold rotor, mirror, wall", "one hold wins to the right; hold longer to go left past both stars"),
    10: ("colour", "colour, tap rotation, mirror, wall", "turn cyan to pass the cyan barrier; a tap mirror stands across the lane: one tap opens it, a second throws the shot right past the star and back off the pillar through the gate's side"),
    11: ("", "colour, tap rotation, mirror, wall",
         "twist: several colours, pick the filter that opens the goal; turn the low right mirror once and the right column's last filter is yellow, the cup's colour; or turn the switch in the left column three times, and its yellow shot leaves it over the cyan block, past the star, and the lift mirror sends it up through the cup's floor"),
    12: ("portal", "portal, tap rotation, mirror, wall", "in by one portal, out by the other; one tap of the mirror beside the launcher banks the shot off the deflector into the portal, three send it up past the star to the bank, and it leaves the exit down onto the vault floor and up into the goal"),
    13: ("", "movable mirror, portal, colour, mirror, wall",
         "combination: the mirror starts across the 67.5-degree line; slide it up to the top spot and either the shot through the portal turns off it into the vault, or the 67.5-degree shot, free now, crosses the cyan filter past both stars and climbs through the vault's floor"),
    14: ("track", "track, wall", "the mover only blocks while it rests, and only then throws a shadow; it stands off to the left, so the 112.5-degree shot meets it, never the straight one; both stops bank the shot into the pocket, the upper one past the star"),
    15: ("hopper", "hopper, tap rotation, mirror, wall",
         "hit the hopper away, come back through the gap; turn the bank first; or turn the lift mirror over the launcher twice and the straight shot climbs past both stars and drops into the pocket over the hopper"),
    16: ("breakable", "breakable, tap rotation, mirror, wall",
         "break the seal (one hit), come back through it: turn the bank once so the shot climbs to the seal, falls back, runs to the return mirror and climbs again; or send the low 112.5-degree shot past the star straight at the seal's corner, and the catch mirror on the left, turned twice to face its fall, throws it straight back through the gap"),
    17: ("mirror pad", "mirror pad, mirror, wall",
         "tap a pad to place the mirror the line needs: the high pad's mirror turns the 112.5-degree shot off the slanted mirror up into the goal; the low pad's mirror instead catches the low 157.5-degree shot and sends it straight up the left side past all three stars (both placed, the high one cuts that climb)"),
    18: ("pusher", "pusher, tap rotation, mirror", "strike the pusher so its comet opens the gate mirror; a tap mirror leans across the rebound's way left and must lie flat first; turned once more, it throws the straight shot right past the star off the side mirror into the goal"),
    19: ("", "colour, hopper, track, tap rotation, mirror, wall",
         "combination: cyan, hop the hopper away, catch the mover at rest; a tap mirror leans across the climb and must stand upright first, or the straight shot is thrown aside; turned once more it throws the shot left, round the two corner mirrors past both stars and along the track while the mover is away from its left stop; the launcher turns in half steps here (32 directions), so the aim is finer"),
    20: ("turn knob", "turn knob, colour, breakable, track, tap rotation, mirror, wall",
         "combination, two moves: open the knob and stand the leaning mirror upright, so the yellow shot climbs the left side and breaks the seal; the near stop wins, the far stop comes round through the yellow side for the star; the launcher turns in half steps here (32 directions), so the aim is finer"),
    21: ("", "portal, tap rotation, mirror, wall",
         "twist on portals: a tap mirror leans across the launch line and must stand upright first; then one tap on the hub sends the shot through the portal shortcut, three go the long way past the star"),
    22: ("", "colour, tap rotation, mirror, wall",
         "twist on colour: a barrier is a wall to every other colour; a tap mirror lies across the 112.5-degree launch line and must be turned along it first; white walks in by the white floor, the third tap turns cyan for the side door past both stars"),
    23: ("", "portal, tap rotation, wall",
         "twist on portals: the shot leaves the exit the way it entered; the goal's light through the pillars lights the lane out of the exit, so turn the low bank upright and bank in along it; the lift mirror on the right, turned twice, throws the 67.5-degree shot past the star over the pillars' right end instead"),
    24: ("", "colour, portal, movable mirror, mirror pad, mirror, wall",
         "combination: only magenta enters the goal's box; the far spot sends the shot through the portal to the low filter; the near spot sends it up past both stars, and the pad at the top places the mirror that turns it through the high filter to the side door"),
    25: ("", "colour, pointer dial, mirror pad, mirror, wall",
         "twist on colour: the last filter counts; cyan opens the first door, the corridor's yellow the second; point the dial along the low bank, or up the steep one past both stars, where the pad at the top places the mirror that turns the shot into the doors"),
    26: ("", "colour, portal, turning ring, tap rotation, wall",
         "combination: the shot keeps its colour through a portal; turn the ring so the 67.5-degree shot crosses the cyan filter into the portal, and it comes out on the cyan door's line; or paint the low 112.5-degree shot cyan past the star, and the lift mirror by the box, turned twice, takes it from the exit into the door"),
    27: ("", "portal, tap rotation, mirror, wall",
              "twist on portals: either ring is an entry; the goal's box faces the near one, so the shot must enter the far one; the bank beside it stands slanted until tapped upright, then the low 22.5-degree shot comes off it into the far ring; the lift mirror above the far ring, turned twice, turns the straight shot's exit into the box, and laid flat with a third tap it catches the 67.5-degree shot past the star"),
    28: ("", "colour, tap rotation, mirror, wall",
         "two moves: turn the hub left and the elbow up; both side filters paint the shot cyan, and the hub's third step goes right round the top past both stars into the box's cyan lid"),
    29: ("", "colour, movable mirror, mirror, wall",
         "twist on colour: the yellow filter rides on the movable mirror, so the colour comes from where the mirror stands; at its start the cyan filter after it spoils the yellow; slid low it is the last filter before the yellow floor; slid to the far spot it meets the 135-degree shot off the low kick mirror instead, past the star"),
    30: ("", "turn knob, tap rotation, mirror, wall",
         "twist on the knob: its blade is the lid of the goal's box, a barrier the tap opens; swung open it is the bank that turns the shot from the right wall's mirror up into the box; the tap mirror low on the right, turned twice, sends the 45-degree shot past the star up through the open lid instead"),
    31: ("", "portal, tap rotation, turn knob, mirror, wall",
         "combination, two moves: turn the hub left into the low portal, and open the lid; the shot leaves the high portal across the level and the open lid turns it up into the box; three turns of the hub send the straight shot right instead, and the kick mirror there throws it up past the star straight through the open lid"),
    32: ("", "colour, hold rotor, mirror pad, mirror, wall",
         "twist on the hold: how long you hold picks the filter; the short turn paints the shot cyan, the longest magenta, both lanes go round to a yellow door; the five-step turn sends it steep through the yellow filter, past the star and off the side mirror into the box; the pad on the left places a mirror on that climb, a quicker way in for the 67.5-degree shot off the right wall after one short hold"),
    33: ("", "portal, mirror pad, tap rotation, mirror, wall",
         "twist on the pad: two pads stand on the exit portal's way out; the shot leaves the exit the way it entered, so bank off the right mirror into the entry heading up-left; tap only the far pad, whose mirror turns the shot into the box (the near pad's would throw it up past the box); or turn the swing mirror on the left wall three times, and it catches the 112.5-degree shot past the star and sends it across into the box"),
    34: ("", "portal, turning ring, mirror, wall",
              "twist on portals: two pairs; the amber exit sits right under the goal's box but throws the shot at its floor, the violet exit is far off on the right but on the box's mouth line; the ring's mirror stands across both ways: turned to lie along the violet line it lets the low 157.5-degree shot through, turned a step steeper it banks the straight shot past the star into the mouth"),
    35: ("", "colour, turning ring, mirror pad, mirror, wall",
         "the last filter counts, on a loop: the ring sends the 112.5-degree shot round either way; the short way left crosses the magenta filter first and arrives yellow, so turn the ring for the long way right, yellow first and magenta last, into the magenta doors; the pad under the far corner places a mirror that turns the climb in early, low past the star"),
    36: ("", "colour, portal, movable mirror, mirror pad, mirror, wall",
         "combination, two moves: only cyan opens the goal's box, and the cyan filter lies on the exit portal's way out heading left; slide the first mirror onto the 67.5-degree line so the shot enters heading left, and the second onto the lane under the box; slid to the far spot instead it climbs round the top past both stars, and the pad over the lid places the mirror that drops it into the cyan lid"),
    37: ("", "hold rotor, portal, mirror pad, wall",
         "combination: the rotor's angle picks the ring; the ring beside the goal's box is the exit, so hold long to send the shot left into the low ring, and it leaves the high one heading left into the box; hold short and it goes into the high ring instead and leaves the low one climbing past the star: the pad over the box's mouth places the mirror that turns that climb in"),
    38: ("", "mirror pad, colour, tap rotation, mirror, wall",
         "combination: only cyan opens the goal's side door, and the pad's mirror turns a shot falling onto it into the door; placed, it also cuts the straight climb to the filter, so bank round the right and down through the filter, or stand the leaning mirror on the right upright and go round the far side past both stars; the launcher turns in half steps here (32 directions), so the aim is finer"),
    39: ("", "turning ring, tap rotation, colour, portal, mirror pad, wall",
         "combination, two moves: turn the ring so the 67.5-degree shot goes left through the cyan filter and the cyan gate into the low ring; it leaves the high ring still heading down-left, and one tap on the elbow turns it up through the yellow filter into the yellow lid; the pad under the high ring places a mirror on that way down, and with the elbow turned twice the shot climbs off it through the high yellow filter past the star into the lid"),
    40: ("", "tap rotation, turn knob, colour, portal, mirror pad, mirror, wall",
         "finale: a tap mirror lies across the launch line and must be turned along it first; only magenta passes either door of the goal's box, and either ring is an entry; one tap sends the shot up into the left ring, out of the right one through its filter, and the opened knob turns it into the right door; two taps send it the other way round past both stars, out of the left ring through its filter, and the pad at the top left places the mirror that turns it into the left door; the launcher turns in half steps here (32 directions), so the aim is finer"),
    41: ("", "track, tap rotation, mirror, wall",
         "the mover is a mirror and each stop sends the shot its own way, to a tap mirror above or below the goal; a guard mirror leans across the climb and must be turned once first; then one turn of the low corner wins from the low stop, two turns of the top mirror bring the high stop's shot down past the star"),
    42: ("", "hopper, turn knob, tap rotation, mirror, wall",
         "twist on the hopper: its next spot is a bank on the shot's own way; a latch stands beside the hopper's climb already open, and a tap would close it across the climb; one turn of each top mirror sends the loop round the right back to it, three turns of the left one send it the long way down the left past the star"),
    43: ("", "breakable, tap rotation, mirror, wall",
         "twist on the breakable: the lid is the bank and the door; hit it slantwise and the low mirror, turned to face back, sends the shot through the gap the hit made: one turn on the right, two on the left past the star"),
    44: ("pull", "pull, tap rotation, mirror, wall",
         "two bodies are pulled round the anchor and cross the launcher's upward lines; one turn of the right mirror wins up its side, two turns of the top one win straight up past the star; a lip under the goal keeps every satellite bounce out"),
    45: ("", "track, turn knob, tap rotation, wall",
         "twist on tracks: two movers, the gate twice as quick as the bank; open the latch across the launch line, shoot when the bank rests at its near stop (its shadow shows it) and the gate will be out of the lane, and turn the top mirror once so it sends the climb sideways into the goal's pocket; the star rides its own rail across the climb and sits in the lane only part of the time the movers let the shot through"),
    46: ("", "hopper, tap rotation, mirror, wall",
         "twist on the hopper, two of them: a hop can close a line as well as open one; the bank hopper lands in the side door first, so hit the bottom door's hopper and turn the return mirror once to send the shot back up through it; two turns of the kick mirror on the right send the 45-degree shot the other way, up past the star and in by the side door"),
    47: ("", "breakable, track, tap rotation, mirror, wall",
         "twist on the breakable: the seal takes two hits, as its pips show; turn the low mirror twice to face it, so the shot comes back for the second, breaking hit, runs down the launch line to the mirror under the launcher (already right: leave it) and up through the gap; the star rides its own rail across the launch line, so it asks for the right moment"),
    48: ("", "pusher, breakable, tap rotation, mirror, wall",
         "twist on the pusher: the comet leaves opposite to the shot's rebound; strike the pusher so its comet breaks the seal, and turn the low mirror once so the rebound goes the long way round and comes in after it; three turns send it off the lift mirror past the star; the high mirror turns too and already stands right"),
    49: ("", "pull, hopper, tap rotation, mirror, wall",
         "twist on the pull: the satellite is pulled to an anchor that rides on the hopper and blocks the goal's lane; turn the low mirror once and the rebound runs straight back through the lane they left into the goal; or turn the kick mirror on the right three times and it throws the 67.5-degree shot up past the star"),
    50: ("", "track, turn knob, tap rotation, mirror, wall",
         "light as information: the only light is in the goal's housing, and its beam falls on the one mirror that can turn the shot into it; open the latch across the launch line, turn that mirror once, and cross while the beam runs whole; the star rides the mover and sits in the beam while the mover rests at its far stop"),
    51: ("", "turn knob, hopper, tap rotation, mirror, wall",
         "the knob in a machine: the hopper plugs the goal's mouth; hit it away, turn the corner mirror once and open the knob, and the rebound comes back low past the star and up through the emptied mouth; two turns of the corner bank it off the hopper where it landed instead; the guard mirror beside the launch line stands right and must be left alone"),
    52: ("", "mirror pad, track, tap rotation",
         "combination: the straight shot off the resting mover needs the left pad's mirror to turn it up into the box; placing both mirrors brings the steep shot across the track while the mover is away, past the star; the guard mirror beside the climb must stay edge on"),
    53: ("", "breakable, track, turn knob, tap rotation, wall",
         "combination: open the latch across the launch line, and one turn of the kick mirror sets the shot on the 45-degree line; it breaks the seal and falls away, and only the mover, resting square to that fall, sends it straight back through the broken seal; the star rides its own rail under the seal and waits on that line only part of the mover's rest"),
    54: ("", "pusher, pull, tap rotation, mirror, wall",
         "combination: strike the pusher; its comet flies off against the rebound, through the ring of three moons circling its well, and the well opens the gate mirror; two turns stand the fork on end so the rebound climbs into the goal; or turn the crown mirror above the goal three small steps and it drops the straight shot past the star into the goal"),
}
LEVELS[55] = ("", "colour, hopper, track, tap rotation, mirror, wall",
              "combination, timing and colour: the cyan ring colours the 67.5-degree shot, and a guard mirror leaning across its way must be turned once first; one turn of the low mirror banks it from the mover's low stop to the floor door; from the high stop it knocks the hopper aside, and two turns of the right mirror bring it back through the side door past both stars")
LEVELS[56] = ("", "pull, track, turn knob, tap rotation, mirror, wall",
              "combination: a moon circles the goal on its pull; the knob guards the straight way in, so open it for the high stop's shot; or turn the two far mirrors and catch the low stop, round past both stars and down through the moon's path while it is clear")
LEVELS[57] = ("", "breakable, portal, track, turn knob, tap rotation, mirror, wall",
              "combination: the seal under the goal takes two hits, the shot only one pass; its rebound falls into a portal whose exit throws it down at the floor mirror, which stands on end; turn it twice to lie flat and it sends the shot back at the seal, so the loop knocks again and the third pass goes through; the latch beside the launch line is open and a tap would close it; the star rides its own rail across the launch line, so it asks for the right moment")
LEVELS[58] = ("", "track, hopper, breakable, tap rotation, turn knob, mirror, wall",
              "combination, three moves: turn the bank twice and open the knob; from the mover's low stop the shot hops the hopper ahead of it and comes round to the seal; from the high stop it goes round the left mirrors past both stars, which needs the high mirror turned too; either way the seal turns it down as it breaks and the open blade turns it into the goal")
LEVELS[59] = ("", "pusher, hopper, tap rotation, mirror, wall",
              "combination, three moves: the hopper plugs the goal's mouth and the shot cannot both move it and come back; strike the pusher so its comet knocks the hopper to its waypoint, and turn the low mirror to send the rebound up at that empty ring: the hopper lands there first and is the bank that turns the shot across; turn the last mirror twice too, so it lifts the shot up into the mouth; left as it stands, the low mirror sends the rebound along the floor to the lift mirror, which four small turns stand to throw it up past the star through the emptied mouth")
LEVELS[60] = ("", "colour, portal, track, pull, tap rotation, mirror, wall",
              "finale: only magenta enters the goal, and the shot reaches the bank only by two kick mirrors; both kicks and one turn of the bank send it up through the right filter to the mover, which at rest turns it in by the right door; a second turn of the bank sends it into the portal, out along the top through the other filter past both stars and down round the moon's orbit to the left door")

LEVELS[61] = ("light sensor", "light sensor, tap rotation, mirror, wall",
              "the sensor alone: the lamp's light opens the goal's floor door, but a tap mirror stands in it; one turn and the light reaches the sensor, then the 67.5-degree shot flies in; turn the bank on the right too and the 45-degree shot climbs past the star")
LEVELS[62] = ("lamp spot", "light sensor, lamp spot, mirror, wall",
              "a lamp that must be moved: each door of the goal has its sensor, and the lamp lights only the one beside the spot it stands on; the low spot opens the floor door for the 112.5-degree shot, the high spot the side door for the straight shot off the bank past the star")
LEVELS[63] = ("", "light sensor, tap rotation, mirror, wall",
              "twist, latched: there is no lamp; the shot's own glow latches the padlocked sensor as it climbs past, and the side door stays open behind it; one turn of the kick mirror takes the left bank's shot in, two send the straight shot past the star")
LEVELS[64] = ("lamp switch", "light sensor, lamp switch, tap rotation, mirror, wall",
              "twist, colour-filtered light: the cyan sensor opens the gate, the magenta one drops a bar behind it; switch on the cyan lamp only, and turn the mirror for the line round the plug; the bank turned once takes the other line past the star")
LEVELS[65] = ("light screen", "light sensor, light screen, lamp spot, tap rotation, mirror, wall",
              "twist on shadows: the dark screen shades the sensor from the lamp's start, yet the shot flies through it; move the lamp left and turn the mirror, and the bank once more for the star")
LEVELS[66] = ("glass", "light sensor, glass, lamp switch, tap rotation, mirror, wall",
              "glass stops the shot straight up, but the low lamp lights the sensor through it; the high lamp's sensor would drop the bar; the shot is dark here, and the star asks for the bank turned too")
LEVELS[67] = ("", "light sensor, lamp switch, track, tap rotation, mirror, wall",
              "combination: the lamp rides a track and lights the sensor only from the left end of its run (the shelf shades it at the right); turn the mirror, and turn the low bank twice for the star, and shoot while the lamp rests left")
LEVELS[68] = ("lamp turn", "light sensor, lamp turn, tap rotation, mirror, wall",
              "the lamp turned by its ring: its cone picks which sensor it lights; two steps up-right light the low sensor, which drops the bar, four steps straight up the high one, which opens the gate; then turn the mirror")
LEVELS[69] = ("", "light sensor, colour, lamp spot, tap rotation, mirror, wall",
              "combination with colour: the cyan barrier is a wall to light and to the white shot alike; it shades the sensor from the lamp's start, and only the shot painted cyan by the filter under it passes; move the lamp left and turn the mirror, and the bank once more for the star")
LEVELS[70] = ("", "light sensor, lamp switch, tap rotation, mirror, wall",
              "combination with mirrors: the switched lamp opens both doors of the corner goal; turn the hub and the bank once each for the right-hand climb and the top mirror's sweep in by the side door, or the hub three times for the left column past the star; the tap mirror beside the climb must stay upright")
LEVELS[71] = ("", "light sensor, tap rotation, mirror, wall",
              "a shadow that must be cast: the lamp holds the doors shut while it lights the sensor, and the bank the shot needs is the only thing that can shade it; turned once it both lifts the shot to the floor door and darkens the sensor; the left way past the star needs the hub three times and the bank turned for its shadow alone")
LEVELS[72] = ("", "light sensor, colour, lamp switch, tap rotation, mirror, wall",
              "colour-filtered light at two doors: the magenta lamp opens the right door and bars the left, the cyan lamp the other way round; the hub once with magenta, or three times with cyan for the left way past the star")
LEVELS[73] = ("", "light sensor, lamp switch, tap rotation, mirror, wall",
              "latched, lit in passing: the hub once and the low-left mirror once send the shot up the left past the padlocked sensor, which its glow latches, and both doors open ahead of it; the right way never comes near it, so there the switched lamp must do it, with three turns of the hub, past the star")
LEVELS[74] = ("", "light sensor, lamp spot, portal, tap rotation, mirror, wall",
              "combination with portals, either ring an entry: each door has its sensor and the lamp's spot picks one; the top mirror once and the lamp low: down the right the shot enters the right ring, leaves the left one and crosses low to the side door; three turns and the lamp high: down the left it enters the left ring past the star and drops from the right one onto the top door")
LEVELS[75] = ("", "light sensor, lamp turn, tap rotation, mirror, wall",
              "the turning lamp picks the door: straight up it lights the left door's sensor, one step from its start the right door's; the hub turned once goes left, three times right past the star")
LEVELS[76] = ("", "light sensor, movable mirror, tap rotation, mirror, wall",
              "the movable mirror is the bank and the shade: in the corner spot it turns the shot up to the floor door and its shadow falls on the sensor that holds the doors shut; in the spot below the lane it only shades, for the long way round the left past the star")
LEVELS[77] = ("", "light sensor, glass, light screen, lamp switch, tap rotation, mirror, wall",
              "what each lamp sees: the low lamp lights the sensor inside the goal's glass floor and opens the right door, and the dark screens keep it from the left door's sensor, which only the far lamp reaches; the hub once with the low lamp, three times with the far one past the star")
LEVELS[78] = ("", "light sensor, breakable, lamp switch, tap rotation, mirror, wall",
              "combination with a machine: the breakable seal is the bank at the top of the left climb and the shade of a lamp; the shot breaks it on the bounce and the light it held back opens the left door ahead of the shot (three turns of the hub); the right way past the star needs the switched lamp, which bars the left door, and the bank and the top mirror turned")
LEVELS[79] = ("", "light sensor, lamp turn, tap rotation, mirror, wall",
              "the turning lamp, harder: the hub starts turned right and both right-hand mirrors wrong; one step of the lamp lights the right door, but the climb needs the bank and the top mirror turned too; the left way past the star needs the hub turned back twice and the lamp two steps, straight up")
LEVELS[80] = ("", "light sensor, colour, lamp switch, tap rotation, mirror, wall",
              "finale, every move counts: the corner goal has a floor door for cyan light and a side door for magenta, each light barring the other door; the cyan lamp and three turns of the hub up the left past the star, or the magenta lamp, the hub, the bank and the top mirror round the right")

def fmt(v):
    return "-" if v is None else str(v)


def bits(r):
    return r["decisionBits"] if r.get("decisionBits") is not None else 0.0


def table(report):
    lines = [
        "| pack | level | introduces | elements | intent | states | choices | winning choices | bits | "
        "straight-up wins (frames of cycle) | min moves | bonus items | free items | simplest wins taking all | "
        "moves for all | win directions | s |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for r in report:
        n = r["level"]
        new, used, intent = LEVELS.get(n, ("?", "?", "?"))
        dirs = ", ".join(f"{d:g}" for d in r["winDirections"])
        cycle = max(1, r["cycleFrames"])
        lines.append(
            f"| {(n - 1) // PACK + 1} | {n} | {new or '-'} | {used} | {intent} | {r['states']} | {r['choices']} | "
            f"{r['winningChoices']} | {fmt(r.get('decisionBits'))} | {r['defaultShotWinFrames']} of {cycle} | "
            f"{fmt(r['minMovesToWin'])} | {r['bonusItems']} | {r['freeItems']} | "
            f"{r['simplestWinsAllBonus']} of {r['simplestWins']} | {fmt(r['minMovesAllBonus'])} | {dirs} | "
            f"{r['seconds']} |")
    lines += ["", "| pack | median bits | levels with items | their simplest wins leave an item | free items |",
              "|---|---|---|---|---|"]
    packs = sorted({(r["level"] - 1) // PACK + 1 for r in report})
    for p in packs:
        rows = [r for r in report if (r["level"] - 1) // PACK + 1 == p]
        items = [r for r in rows if r["bonusItems"] > 0]
        demanding = sum(1 for r in items if r["simplestWinsAllBonus"] == 0)
        free = sum(r["freeItems"] for r in rows)
        lines.append(f"| {p} | {statistics.median(bits(r) for r in rows):.2f} | {len(items)} | {demanding} | {free} |")
    return "\n".join(lines)


def solve():
    glint = os.path.join(ROOT, "build", "src", "app", "glint")
    cores = os.cpu_count() or 2
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "solve.json")
        subprocess.run([glint, "solve", "--assets", os.path.join(ROOT, "assets"), "--all",
                        "--levels-at-once", str(max(1, cores // 3)), "--workers", "2", "--report", out],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as f:
            return json.load(f)


def main():
    if sys.argv[1:] == ["--update"]:
        text = table(solve())
        with open(DOC, encoding="utf-8") as f:
            doc = f.read()
        if BEGIN not in doc or END not in doc:
            sys.exit(f"{DOC}: the table's markers ({BEGIN} ... {END}) are missing")
        head, rest = doc.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        with open(DOC, "w", encoding="utf-8") as f:
            f.write(head + BEGIN + "\n" + text + "\n" + END + tail)
        print(f"{DOC}: table rewritten")
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        print(table(json.load(f)))


if __name__ == "__main__":
    main()
