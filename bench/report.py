#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Turns the benchmark's JSON output into the result tables and chart of bench/README.md.

    bench/report.py results.json [--before before.json] [--readme bench/README.md]
                                 [--chart bench/chart.png] [--no-readme] [--no-chart]

It prints, and writes between the two result markers of the README: the goals' headline
ratios, one table of real work per zone (ns per text, as a ratio to that set's floor and to the
platform's peer on the same texts, allocations), the modern reading's RFC 3339 sets beside their
floor and strptime + timegm, the thread scaling (texts per second on 1 to 8 threads and the
ratio to one thread), the fixed corpus and the long texts. The chart needs
matplotlib (Debian: python3-matplotlib); without it the tables are still written.

Each figure is the median of the run's repetitions; a ratio is the median of the ratios of
repetitions with the same index, or the ratio of medians when the file holds aggregates only.
Nothing here measures anything.
"""
import argparse
import json
import re
import statistics
import subprocess
import sys

BEGIN = "<!-- results begin -->"
END = "<!-- results end -->"
ZONES = ["UTC", "America/New_York", "Europe/Berlin", "unset"]
SETS = [
    ("log_distinct", "distinct log timestamps", "2024-03-10 14:22:01"),
    ("log_chrono", "chronological log", "2024-03-10 14:22:01, ~10 lines a second"),
    ("log_offset", "log timestamps with offset", "2024-03-10 14:22:01 -0500"),
    ("rfc5322", "mail dates", "Sun, 10 Mar 2024 14:22:01 -0500"),
    ("phrases", "relative phrases", "3 days ago, tomorrow 10am, ..."),
]
PEERS = ["strptime_mktime", "strptime_timegm", "localtime_mktime"]
THREADED = [("log_distinct", "strptime_mktime"), ("log_offset", "strptime_timegm")]
# The modern reading's sets (modern_bench.cc): morva_parse in a named zone, its floor and, where
# strptime reads the text, strptime + timegm.
MODERN_SETS = [
    ("rfc3339_z", "RFC 3339 with Z", "2024-03-10T14:22:01Z"),
    ("rfc3339_offset", "RFC 3339 with an offset", "2024-03-10T14:22:01+05:30"),
    ("rfc3339_nanos", "RFC 3339 with nanoseconds", "2024-03-10T14:22:01.123456789-08:00"),
]
MODERN_THREADED = ("rfc3339_offset", ["morva_parse", "floor", "strptime_timegm"])
THREADS = [1, 2, 4, 8]
# The goals the zone engine is judged by: distinct log timestamps against their floor, and the
# throughput of 8 threads against one.
GOAL_FLOOR_SET = 1.0
GOAL_FLOOR_UNSET = 0.2
GOAL_SCALING = 6.0
# The modern reading on RFC 3339 timestamps against strptime + timegm on the same texts.
GOAL_MODERN_PEER = 1.0


class Figure:
    """One benchmark: its value per repetition index, or a single aggregate value."""

    def __init__(self):
        self.reps = {}
        self.allocs = {}

    def median(self):
        return statistics.median(self.reps.values())

    def alloc(self):
        return statistics.median(self.allocs.values()) if self.allocs else 0.0


def load(path, field):
    """The figures of one JSON file: `field` is real_time (in ns) or items_per_second."""
    with open(path) as f:
        data = json.load(f)
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    figures, from_aggregates = {}, {}
    # A run in random order lists its results shuffled: registration order restores the tables'
    # order (floor, mixed figures, peers, expressions; sizes of long texts from small to large).
    order = lambda b: (b.get("family_index", 0), b.get("per_family_instance_index", 0))
    for b in sorted(data["benchmarks"], key=order):
        aggregate = b.get("run_type") == "aggregate"
        if b.get("error_occurred") or (aggregate and b.get("aggregate_name") != "median"):
            continue
        name = b.get("run_name", b["name"])
        if field == "real_time":
            value = b["real_time"] * scale[b.get("time_unit", "ns")]
        elif field in b:
            value = b[field]
        else:
            continue
        if aggregate:
            fig = from_aggregates.setdefault(name, Figure())
            fig.reps[0] = value
            fig.allocs[0] = b.get("allocs", 0.0)
            continue
        fig = figures.setdefault(name, Figure())
        rep = b.get("repetition_index", 0)
        fig.reps[rep] = value
        fig.allocs[rep] = b.get("allocs", 0.0)
    # A file written with aggregates only has medians and nothing else.
    for name, fig in from_aggregates.items():
        figures.setdefault(name, fig)
    return data.get("context", {}), figures


def ratio(a, b):
    """Median of the ratios of repetitions with the same index; else the ratio of medians."""
    if a is None or b is None:
        return None
    common = sorted(set(a.reps) & set(b.reps))
    if len(common) > 1:
        return statistics.median(a.reps[i] / b.reps[i] for i in common)
    return a.median() / b.median()


def ns(fig):
    if fig is None:
        return "—"
    v = fig.median()
    return f"{v:,.0f}" if v >= 100 else f"{v:.1f}"


def times(r):
    return "—" if r is None else f"{r:.2f}"


def allocs(fig):
    return "—" if fig is None else f"{fig.alloc():.2f}"


def peer_of(figures, zone, set_name):
    for p in PEERS:
        if f"{zone}/{set_name}/{p}" in figures:
            return p
    return None


def threaded(figures, zone, set_name, work, n):
    return figures.get(f"{zone}/threads/{set_name}/{work}/real_time/threads:{n}")


def real_work_tables(t, before):
    out = []
    for z in ZONES:
        if not any(f"{z}/{s}/getdate" in t for s, _, _ in SETS):
            continue
        head = "| Texts | getdate ns | floor ns | ×floor | peer | peer ns | ×peer | allocs getdate / floor / peer |"
        rule = "|---|---:|---:|---:|---|---:|---:|---:|"
        if before:
            head += " before ns | before ×floor |"
            rule += "---:|---:|"
        rows = [f"TZ {z}:", "", head, rule]
        for s, label, _ in SETS:
            g = t.get(f"{z}/{s}/getdate")
            if g is None:
                continue
            f = t.get(f"{z}/{s}/floor")
            p = peer_of(t, z, s)
            pf = t.get(f"{z}/{s}/{p}") if p else None
            row = (f"| {label} (`{s}`) | {ns(g)} | {ns(f)} | {times(ratio(g, f))} | "
                   f"{p or '—'} | {ns(pf)} | {times(ratio(g, pf))} | "
                   f"{allocs(g)} / {allocs(f)} / {allocs(pf)} |")
            if before:
                b = before.get(f"{z}/{s}/getdate")
                row += f" {ns(b)} | {times(ratio(b, before.get(f'{z}/{s}/floor')))} |"
            rows.append(row)
        out.append("\n".join(rows))
    return "\n\n".join(out)


def thread_table(rates):
    rows = ["| Zone | Texts | Work | " + " | ".join(
        f"{n} thread{'s' if n > 1 else ''} M/s" for n in THREADS) + " |",
        "|---|---|---|" + "---:|" * len(THREADS)]
    sets = [(s, ["getdate", "floor", peer]) for s, peer in THREADED] + [MODERN_THREADED]
    for z in ZONES:
        for s, works in sets:
            for work in works:
                one = threaded(rates, z, s, work, 1)
                if one is None:
                    continue
                cells = []
                for n in THREADS:
                    fig = threaded(rates, z, s, work, n)
                    if fig is None:
                        cells.append("—")
                        continue
                    r = ratio(fig, one)
                    cells.append(f"{fig.median() / 1e6:.2f}" + ("" if n == 1 else f" ({r:.2f}×)"))
                rows.append(f"| {z} | `{s}` | {work} | " + " | ".join(cells) + " |")
    return "\n".join(rows)


def verdict(value, goal, at_most):
    if value is None:
        return ""
    met = value <= goal if at_most else value >= goal
    return f" (goal {'≤' if at_most else '≥'} {goal:g}: {'met' if met else 'not met'})"


def headline(t, rates, before):
    lines = []
    for z in ZONES:
        g = t.get(f"{z}/log_distinct/getdate")
        f = t.get(f"{z}/log_distinct/floor")
        p = t.get(f"{z}/log_distinct/strptime_mktime")
        if g is None:
            continue
        goal = GOAL_FLOOR_UNSET if z == "unset" else GOAL_FLOOR_SET
        r_floor = ratio(g, f)
        line = (f"- TZ {z}: distinct log timestamps {ns(g)} ns = **{times(r_floor)}× the floor**"
                f"{verdict(r_floor, goal, True)}, **{times(ratio(g, p))}× strptime+mktime**")
        scaling = ratio(threaded(rates, z, "log_distinct", "getdate", 8),
                        threaded(rates, z, "log_distinct", "getdate", 1))
        if scaling is not None:
            line += f"; 8 threads **{scaling:.2f}×** one thread{verdict(scaling, GOAL_SCALING, False)}"
        mixed = t.get(f"{z}/getdate/mixed")
        if mixed is not None:
            line += (f"; fixed corpus {ns(mixed)} ns = {times(ratio(mixed, t.get(f'{z}/floor')))}× "
                     f"its floor")
            # Two runs at different times meet different machines: the ratio to the floor of the
            # same run is the fair comparison, the nanoseconds are shown beside it.
            old = before.get(f"{z}/getdate/mixed") if before else None
            if old is not None:
                line += (f" (before: {ns(old)} ns = "
                         f"{times(ratio(old, before.get(f'{z}/floor')))}× its floor)")
        lines.append(line + ".")
    return "\n".join(lines)


def modern_headline(t, rates):
    lines = []
    for z in ZONES:
        m = t.get(f"{z}/rfc3339_offset/morva_parse")
        if m is None:
            continue
        p = t.get(f"{z}/rfc3339_offset/strptime_timegm")
        r_peer = ratio(m, p)
        line = (f"- TZ {z}: modern reading, RFC 3339 with offsets {ns(m)} ns = "
                f"**{times(r_peer)}× strptime+timegm**{verdict(r_peer, GOAL_MODERN_PEER, True)}, "
                f"{times(ratio(m, t.get(f'{z}/rfc3339_offset/floor')))}× the floor")
        zulu = t.get(f"{z}/rfc3339_z/morva_parse")
        if zulu is not None:
            line += (f"; with Z {ns(zulu)} ns = "
                     f"{times(ratio(zulu, t.get(f'{z}/rfc3339_z/strptime_timegm')))}× strptime+timegm")
        scaling = ratio(threaded(rates, z, MODERN_THREADED[0], "morva_parse", 8),
                        threaded(rates, z, MODERN_THREADED[0], "morva_parse", 1))
        if scaling is not None:
            line += f"; 8 threads {scaling:.2f}× one thread"
        lines.append(line + ".")
    return "\n".join(lines)


def modern_tables(t):
    rows = ["| Zone | Texts | morva_parse ns | floor ns | ×floor | strptime_timegm ns | "
            "×strptime+timegm | allocs morva_parse / floor / strptime_timegm |",
            "|---|---|---:|---:|---:|---:|---:|---:|"]
    for z in ZONES:
        for s, label, _ in MODERN_SETS:
            m = t.get(f"{z}/{s}/morva_parse")
            if m is None:
                continue
            f = t.get(f"{z}/{s}/floor")
            p = t.get(f"{z}/{s}/strptime_timegm")
            rows.append(f"| {z} | {label} (`{s}`) | {ns(m)} | {ns(f)} | {times(ratio(m, f))} | "
                        f"{ns(p)} | {times(ratio(m, p))} | "
                        f"{allocs(m)} / {allocs(f)} / {allocs(p) if p else '—'} |")
    return "\n".join(rows) if len(rows) > 2 else ""


def corpus_table(t):
    order = []
    for n in t:
        zone = next((z for z in ZONES if n.startswith(z + "/")), None)
        if zone is None:
            continue
        rest = n[len(zone) + 1:]
        first = rest.split("/")[0]
        if first in ("long", "threads") or first in (s for s, _, _ in SETS + MODERN_SETS):
            continue
        if rest not in order:
            order.append(rest)
    rows = ["| Benchmark | " + " | ".join(f"{z} ns | ×floor | ×strptime+mktime" for z in ZONES)
            + " | allocs |", "|---|" + "---:|---:|---:|" * len(ZONES) + "---:|"]
    for rest in order:
        cells, worst = [], 0.0
        for z in ZONES:
            fig = t.get(f"{z}/{rest}")
            if fig is None:
                cells += ["—", "—", "—"]
                continue
            worst = max(worst, fig.alloc())
            cells += [ns(fig), times(ratio(fig, t.get(f"{z}/floor"))),
                      times(ratio(fig, t.get(f"{z}/strptime_mktime/mixed")))]
        rows.append(f"| `{rest}` | " + " | ".join(cells) + f" | {worst:.2f} |")
    return "\n".join(rows)


def long_table(t):
    rows = ["| Text | Zone | 1 KiB µs | 1 MiB µs | ns per byte at 1 MiB |",
            "|---|---|---:|---:|---:|"]
    for n, fig in t.items():
        m = re.match(r"(.+)/long/(\w+)/1048576$", n)
        if not m:
            continue
        small = t.get(f"{m.group(1)}/long/{m.group(2)}/1024")
        big = fig.median()
        rows.append(f"| {m.group(2)} | {m.group(1)} | "
                    f"{small.median() / 1e3 if small else float('nan'):.1f} | "
                    f"{big / 1e3:,.0f} | {big / 1048576:.2f} |")
    return "\n".join(rows)


def machine(context):
    model = "unknown"
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        for line in out.splitlines():
            key, _, value = line.partition(":")
            if key.strip() == "Model name":
                model = value.strip()
    except OSError:
        pass
    return (f"Machine: {model}, {context.get('num_cpus', '?')} CPUs at "
            f"{context.get('mhz_per_cpu', '?')} MHz; run of {context.get('date', '?')}; "
            f"library of commit {context.get('library', 'not recorded')}, benchmarks of commit "
            f"{context.get('commit', 'not recorded')}; {context.get('cpus', 'CPUs not recorded')}; "
            f"{context.get('environment', '?')} environment variables; load average at the "
            f"start {' '.join(f'{x:.1f}' for x in context.get('load_avg', [])) or 'not recorded'}.")


def chart(t, rates, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    zones = [z for z in ZONES if any(f"{z}/{s}/getdate" in t for s, _, _ in SETS)]
    fig, axes = plt.subplots(2, len(zones), figsize=(5 * len(zones), 8), squeeze=False)
    colours = {"getdate": "#1f77b4", "floor": "#888888", "peer": "#d62728"}
    for col, z in enumerate(zones):
        ax = axes[0][col]
        labels = [s for s, _, _ in SETS if f"{z}/{s}/getdate" in t]
        for k, (work, colour) in enumerate(colours.items()):
            values = []
            for s in labels:
                name = peer_of(t, z, s) if work == "peer" else work
                f = t.get(f"{z}/{s}/{name}") if name else None
                values.append(f.median() if f else 0.0)
            ax.barh([i + 0.27 * (k - 1) for i in range(len(labels))], values, height=0.27,
                    color=colour, label=work if work != "peer" else "strptime / libc peer")
        ax.set_yticks(range(len(labels)))
        ax.set_yticklabels(labels, fontsize=8)
        ax.invert_yaxis()
        ax.set_xscale("log")
        ax.set_xlabel("ns per text")
        ax.set_title(f"TZ {z}")
        if col == 0:
            ax.legend(fontsize=7)
        ax = axes[1][col]
        for (s, peer), style in zip(THREADED, ["-", "--"]):
            for work, colour in [("getdate", colours["getdate"]), ("floor", colours["floor"]),
                                 (peer, colours["peer"])]:
                xs, ys = [], []
                for n in THREADS:
                    f = threaded(rates, z, s, work, n)
                    if f is not None:
                        xs.append(n)
                        ys.append(f.median() / 1e6)
                if xs:
                    ax.plot(xs, ys, style, color=colour, marker="o", label=f"{s} {work}")
        ax.set_xscale("log", base=2)
        ax.set_xticks(THREADS)
        ax.set_xticklabels([str(n) for n in THREADS])
        ax.set_yscale("log")
        ax.set_xlabel("threads")
        ax.set_ylabel("million texts per second, all threads")
        if col == 0:
            ax.legend(fontsize=7)
    fig.suptitle("Real work: ns per text (top) and total throughput on 1 to 8 threads (bottom)")
    fig.tight_layout()
    fig.savefig(path, dpi=80)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("json")
    p.add_argument("--before", help="an earlier run to compare the library's figures with")
    p.add_argument("--readme", default="bench/README.md")
    p.add_argument("--chart", default="bench/chart.png")
    p.add_argument("--no-readme", action="store_true", help="print only")
    p.add_argument("--no-chart", action="store_true")
    args = p.parse_args()
    context, t = load(args.json, "real_time")
    _, rates = load(args.json, "items_per_second")
    before = load(args.before, "real_time")[1] if args.before else None
    parts = [machine(context), headline(t, rates, before), modern_headline(t, rates)]
    if not args.no_chart:
        try:
            chart(t, rates, args.chart)
            parts.append("![ns per text and thread scaling under each zone setting](chart.png)")
        except ImportError:
            print("matplotlib is missing (Debian: python3-matplotlib): no chart", file=sys.stderr)
    parts += [
        "Real work, per zone (peer: the platform doing the same job on the same texts):",
        real_work_tables(t, before),
        "The modern reading on RFC 3339 timestamps of distinct instants, read in America/New_York "
        "whatever TZ says (`modern_bench.cc`), beside its floor and strptime + timegm on the same "
        "texts (strptime reads no fraction, so the set with nanoseconds has no peer):",
        modern_tables(t),
        "Thread scaling: texts per second of all threads together (in brackets, the ratio to one thread):",
        thread_table(rates),
        "The fixed corpus (each text and its strptime peer against the floor `floor`, which "
        "converts the clock's now):",
        corpus_table(t),
        "Long texts (cost per byte stays flat from 1 KiB to 1 MiB):",
        long_table(t),
    ]
    text = "\n\n".join(x for x in parts if x)
    print(text)
    if args.no_readme:
        return
    with open(args.readme) as f:
        readme = f.read()
    if BEGIN not in readme or END not in readme:
        sys.exit(f"{args.readme} lacks the result markers")
    head, _, rest = readme.partition(BEGIN)
    _, _, tail = rest.partition(END)
    with open(args.readme, "w") as f:
        f.write(head + BEGIN + "\n" + text + "\n" + END + tail)


if __name__ == "__main__":
    main()
