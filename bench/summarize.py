#!/usr/bin/env python3
"""Prints the tables of docs/performance.md from the JSON results of `make bench`."""
import json
import platform
import sys
from pathlib import Path


def load(path):
    try:
        return json.loads(Path(path).read_text())
    except (OSError, json.JSONDecodeError) as e:
        sys.exit(f"summarize: {path}: {e}")


def aggregates(results):
    """{(name, aggregate): run} from a Google Benchmark JSON file."""
    out = {}
    for b in results["benchmarks"]:
        if b.get("run_type") != "aggregate":
            continue
        name = b["run_name"].split("/min_time")[0]
        out[(name, b["aggregate_name"])] = b
    return out


def us(seconds):
    return f"{seconds * 1e6:.1f}"


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "build-bench/results")
    light = load(folder / "light.json")
    report = load(folder / "light_report.json")
    frame = load(folder / "frame.json")
    agg = aggregates(light)
    ctx = light["context"]
    model = platform.machine()
    try:
        model = next(l.split(":", 1)[1].strip() for l in Path("/proc/cpuinfo").read_text().splitlines()
                     if l.startswith("model name"))
    except (OSError, StopIteration):
        pass
    print(f"Machine: {model}, {ctx.get('num_cpus')} cpus at "
          f"{ctx.get('mhz_per_cpu')} MHz, {ctx.get('date')}, Release build (Google Benchmark library: {ctx.get('library_build_type')})\n")

    print("| scene | lights | CastRays per light (median / p99, us) | DrawMesh per light (us) | exact ref per light (us) "
          "| ratio CastRays / exact | ratio light / exact | rays per light | ns per ray (light query / world) "
          "| outline entries | lit area vs exact | allocs per frame |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for s in ["A", "B", "C", "D", "E"]:
        def get(kind, a="median", key="per_light"):
            run = agg.get((f"{kind}/{s}", a))
            return run[key] if run else float("nan")
        cast, cast99 = get("CastRays"), get("CastRays", "p99")
        draw, exact = get("DrawMesh"), get("ExactReference")
        r = report.get(s, {})
        area = r.get("sweepAreaDiffPct", r.get("areaDiffPct", float("nan")))
        print(f"| {s} | {r.get('lights')} | {us(cast)} / {us(cast99)} | {us(draw)} | {us(exact)} | {cast / exact:.2f} "
              f"| {(cast + draw) / exact:.2f} | {get('CastRays', key='rays'):.0f} + {r.get('multiRaysPerLight', 0):.0f} multi "
              f"| {get('RayQuery', key='per_ray') * 1e9:.0f} / {get('WorldRay', key='per_ray') * 1e9:.0f} "
              f"| {get('CastRays', key='entries'):.0f} | {area:+.2f} % | {r.get('allocationsPerFrame', float('nan')):g} |")
    e = report.get("E", {})
    if e:
        print(f"\nScene E sweep: {e['sweepFrames']} frames, vertex buffer overflowed in {e['overflowFrames']} "
              f"({e['overflowPct']:.1f} %), outline entries mean {e['sweepMeanEntries']:.0f}, max {e['sweepMaxEntries']:.0f}.")
    f = report.get("F", {})
    if f:
        names = ["shared corners", "touching and collinear edges", "light on a corner", "long walls across the range"]
        print("\n| scene F case | rays | outline entries | lit area vs exact |")
        print("|---|---|---|---|")
        for name, p in zip(names, f["perLight"]):
            print(f"| {name} | {p['rays']:.0f} | {p['entries']:.0f} | {p['areaDiffPct']:+.2f} % |")

    # Interleaved: the light and the reference timed in the same loop.
    print("\n| scene | what moves | update: light / exact (us, median) | update ratio (min / median) "
          "| full pass: light / exact (us, median) | full ratio (min / median) "
          "| update frames: kept / in part / full (%) |")
    print("|---|---|---|---|---|---|---|")
    for name in ["A/static", "B/static", "C/static", "D/static", "C/one_ball", "C/all_moving", "E/light_moving"]:
        def v(mode, a, key):
            run = agg.get((f"Versus/{name}/{mode}", a))
            return run[key] if run else float("nan")
        scene, moving = name.split("/")
        print(f"| {scene} | {moving.replace('_', ' ')} | {v('update', 'median', 'light_us'):.2f} / "
              f"{v('update', 'median', 'exact_us'):.2f} | {v('update', 'min', 'ratio'):.3f} / {v('update', 'median', 'ratio'):.3f} "
              f"| {v('full', 'median', 'light_us'):.2f} / {v('full', 'median', 'exact_us'):.2f} "
              f"| {v('full', 'min', 'ratio'):.2f} / {v('full', 'median', 'ratio'):.2f} "
              f"| {v('update', 'median', 'reused_pct'):.0f} / {v('update', 'median', 'partial_pct'):.0f} / "
              f"{v('update', 'median', 'full_pct'):.0f} |")

    def scaling(prefix, args):
        run = agg.get((f"{prefix}/{args}", "median"))
        return (run["light_us"], run["exact_us"], run["ratio"]) if run else (float("nan"),) * 3
    print("\n| far colliders (50 near, one light) | full pass (us) | exact (us) | ratio |")
    print("|---|---|---|---|")
    for far in [0, 500, 5000]:
        l, e, r = scaling("Far", f"50/1/{far}")
        print(f"| {far} | {l:.1f} | {e:.1f} | {r:.2f} |")
    import math
    ns = [10, 50, 200, 1000, 5000]
    print("\n| lights \\ colliders | " + " | ".join(str(n) for n in ns) + " | growth exponent light / exact |")
    print("|---|" + "---|" * len(ns) + "---|")
    for lights in [1, 8, 32]:
        cells, xs, yl, ye = [], [], [], []
        for n in ns:
            l, e, r = scaling("Scaling", f"{n}/{lights}/0")
            cells.append(f"{l:.1f} / {e:.1f}")
            if l == l and e == e and l > 0 and e > 0:
                xs.append(math.log(n)), yl.append(math.log(l)), ye.append(math.log(e))
        def slope(x, y):
            if len(x) < 2:
                return float("nan")
            mx, my = sum(x) / len(x), sum(y) / len(y)
            return sum((a - mx) * (b - my) for a, b in zip(x, y)) / sum((a - mx) ** 2 for a in x)
        print(f"| {lights} | " + " | ".join(cells) + f" | {slope(xs, yl):.2f} / {slope(xs, ye):.2f} |")

    reach = [10, 30, 100, 300, 1000]
    print("\n| colliders in the light's reach (one light) | full pass (us) | exact (us) | ratio |")
    print("|---|---|---|---|")
    xs, yl, ye = [], [], []
    for n in reach:
        l, e, r = scaling("Reach", f"{n}/1/-1")
        print(f"| {n} | {l:.1f} | {e:.1f} | {r:.2f} |")
        if l == l and e == e and l > 0 and e > 0:
            xs.append(math.log(n)), yl.append(math.log(l)), ye.append(math.log(e))
    if len(xs) >= 2:
        mx = sum(xs) / len(xs)
        fit = lambda y: sum((a - mx) * (b - sum(y) / len(y)) for a, b in zip(xs, y)) / sum((a - mx) ** 2 for a in xs)
        print(f"\nGrowth exponent over the reach table: light {fit(yl):.2f}, exact {fit(ye):.2f}.")

    scene_file = folder / "scene.json"
    if scene_file.exists():
        sagg = aggregates(load(scene_file))
        print("\n| scene module | size | median (ms) |")
        print("|---|---|---|")
        for (name, a), run in sorted(sagg.items()):
            if a != "median" or name.startswith("LevelSwitch"):
                continue
            parts = name.split("/")
            size = parts[1] if len(parts) > 1 else ""
            print(f"| {parts[0]} | {size} | {run['real_time']:.2f} |")

        switches = sorted(((int(name.split("/")[1]), run, sagg.get((name, "min"), run))
                           for (name, a), run in sagg.items() if a == "median" and name.startswith("LevelSwitch/")),
                          key=lambda t: t[0])
        if switches:
            print("\n| level switch from level 1 to | objects | median (ms) | min (ms) | from JSON, same run (ms) "
                  "| first switch (ms) |")
            print("|---|---|---|---|---|---|")
            for level, run, low in switches:
                print(f"| {level} | {run['objects']:.0f} | {run['real_time']:.2f} | {low['real_time']:.2f} "
                      f"| {run['from_json_ms']:.2f} | {run['first_ms']:.2f} |")

    print("\n| frame | median (us) | p99 (us) | real-time factor | physics | scripts | lighting | culling | draw list "
          "| allocs per frame |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    fagg = aggregates(frame)
    nan = float("nan")  # the played frame is not split
    for (name, a), run in sorted(fagg.items()):
        if a != "median":
            continue
        p99 = fagg.get((name, "p99"), run)
        print(f"| {name} ({run['colliders']:.0f} colliders, {run['lights']:.0f} lights) | {run['real_time']:.0f} "
              f"| {p99['real_time']:.0f} | {run['rtf']:.0f} | {run.get('physics_us', nan):.0f} | {run.get('scripts_us', nan):.0f} "
              f"| {run['lighting_us']:.0f} | {run.get('culling_us', nan):.0f} | {run.get('drawlist_us', nan):.0f} "
              f"| {run['allocs_per_frame']:.3g} |")


if __name__ == "__main__":
    main()
