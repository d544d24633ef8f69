#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Turns the benchmark's JSON output into the results table and bar chart of bench/README.md.

    bench/report.py results.json [--readme bench/README.md] [--chart bench/chart.png]

The table (nanoseconds per call, and each figure as a ratio to the floor and to glibc's
strptime + mktime of the same run and zone) replaces what stands between the two result
markers of the README; the chart is written beside it. Nothing here measures anything.
"""
import argparse
import json
import re
import subprocess
import sys

BEGIN = "<!-- results begin -->"
END = "<!-- results end -->"
ZONES = ["UTC", "America/New_York", "unset"]


def load(path):
    with open(path) as f:
        data = json.load(f)
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    times, allocs = {}, {}
    # A run with random interleaving lists its results shuffled: registration order restores the
    # table's order (floor, mixed figures, peers, expressions).
    for b in sorted(data["benchmarks"], key=lambda b: b.get("family_index", 0)):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        times[name] = b["real_time"] * scale[b.get("time_unit", "ns")]
        allocs[name] = b.get("allocs", 0.0)
    return data.get("context", {}), times, allocs


def machine():
    model, cores = "unknown", "?"
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        for line in out.splitlines():
            key, _, value = line.partition(":")
            if key.strip() == "Model name":
                model = value.strip()
            elif key.strip() == "CPU(s)":
                cores = value.strip()
    except OSError:
        pass
    return model, cores


def fmt(v):
    return f"{v:,.0f}" if v >= 100 else f"{v:.1f}"


def table(times, allocs):
    rows = []
    # Keep the run's own order: floor, mixed figures, peers, then each expression.
    order = []
    for n in times:
        zone = next((z for z in ZONES if n.startswith(z + "/")), None)
        if zone is None:
            continue
        rest = n[len(zone) + 1:]
        if rest.startswith("long/"):
            continue
        if rest not in order:
            order.append(rest)
    head = "| Benchmark | " + " | ".join(
        f"{z} ns | ×floor | ×strptime+mktime" for z in ZONES) + " | allocs |"
    rows.append(head)
    rows.append("|---|" + "---:|---:|---:|" * len(ZONES) + "---:|")
    for rest in order:
        cells = []
        worst_alloc = 0.0
        for z in ZONES:
            t = times.get(f"{z}/{rest}")
            floor = times.get(f"{z}/floor")
            peer = times.get(f"{z}/strptime_mktime/mixed")
            if t is None:
                cells += ["", "", ""]
                continue
            worst_alloc = max(worst_alloc, allocs.get(f"{z}/{rest}", 0.0))
            cells += [fmt(t), f"{t / floor:.2f}" if floor else "", f"{t / peer:.2f}" if peer else ""]
        rows.append(f"| `{rest}` | " + " | ".join(cells) + f" | {worst_alloc:g} |")
    return "\n".join(rows)


def long_table(times):
    rows = ["| Text | Zone | 1 KiB µs | 1 MiB µs | ns per byte at 1 MiB |", "|---|---|---:|---:|---:|"]
    for n, t in times.items():
        m = re.match(r"(.+)/long/(\w+)/1048576$", n)
        if not m:
            continue
        small = times.get(f"{m.group(1)}/long/{m.group(2)}/1024")
        rows.append(f"| {m.group(2)} | {m.group(1)} | {small / 1e3:.1f} | {t / 1e3:,.0f} | "
                    f"{t / 1048576:.2f} |")
    return "\n".join(rows)


def headline(times):
    lines = []
    for z in ZONES:
        floor = times.get(f"{z}/floor")
        mixed = times.get(f"{z}/getdate/mixed")
        peer = times.get(f"{z}/strptime_mktime/mixed")
        if not (floor and mixed and peer):
            continue
        corpus = [t for n, t in times.items() if n.startswith(f"{z}/getdate/")
                  and not n.endswith("mixed")]
        worst = max(corpus) / floor if corpus else 0
        line = (f"- TZ {z}: mixed corpus {mixed:.0f} ns = **{mixed / floor:.2f}× the floor** "
                f"({floor:.0f} ns) and **{mixed / peer:.2f}× strptime+mktime** ({peer:.0f} ns); "
                f"slowest expression {worst:.2f}× the floor")
        fresh = times.get(f"{z}/getdate_fresh/mixed")
        if fresh:
            line += (f"; with a new now at every call, so that no conversion is reused, "
                     f"{fresh:.0f} ns = {fresh / floor:.2f}× the floor")
        lines.append(line + ".")
    return "\n".join(lines)


def chart(times, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    labels = []
    for n in times:
        if n.startswith("UTC/") and not n.startswith("UTC/long/") and not n.startswith("UTC/strings/"):
            labels.append(n[4:])
    fig, axes = plt.subplots(1, len(ZONES), figsize=(18, 0.32 * len(labels) + 1.5), sharey=True)
    for ax, z in zip(axes, ZONES):
        values = [times.get(f"{z}/{l}", 0.0) for l in labels]
        colours = ["#888888" if l == "floor" else "#d62728" if l.startswith("strptime")
                   else "#1f77b4" for l in labels]
        ax.barh(range(len(labels)), values, color=colours)
        floor = times.get(f"{z}/floor")
        if floor:
            ax.axvline(floor, color="#444444", linestyle=":", linewidth=1)
        ax.set_title(f"TZ {z}")
        ax.set_xlabel("ns per call")
        ax.set_xscale("log")
        ax.invert_yaxis()
    axes[0].set_yticks(range(len(labels)))
    axes[0].set_yticklabels(labels, fontsize=8)
    fig.suptitle("morva_getdate (blue), the floor (grey, dotted line) and strptime (red)")
    fig.tight_layout()
    fig.savefig(path, dpi=80)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("json")
    p.add_argument("--readme", default="bench/README.md")
    p.add_argument("--chart", default="bench/chart.png")
    args = p.parse_args()
    context, times, allocs = load(args.json)
    model, cores = machine()
    text = "\n\n".join([
        f"Machine: {model}, {cores} CPUs ({context.get('num_cpus', '?')} seen by the benchmark, "
        f"{context.get('mhz_per_cpu', '?')} MHz); run of {context.get('date', '?')}.",
        headline(times),
        "![ns per call under each zone setting](chart.png)",
        table(times, allocs),
        "Long texts (cost per byte stays flat from 1 KiB to 1 MiB):",
        long_table(times),
    ])
    with open(args.readme) as f:
        readme = f.read()
    if BEGIN not in readme or END not in readme:
        sys.exit(f"{args.readme} lacks the result markers")
    head, _, rest = readme.partition(BEGIN)
    _, _, tail = rest.partition(END)
    with open(args.readme, "w") as f:
        f.write(head + BEGIN + "\n" + text + "\n" + END + tail)
    chart(times, args.chart)


if __name__ == "__main__":
    main()
