#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""parse_many's speed, set against pandas.to_datetime on the same texts and against the
library's own batch call from C on the same texts (bench/c_batch.c).

Two corpora of distinct texts, made here from a fixed seed: "mixed" (log timestamps, RFC 3339,
mail dates and phrases in equal shares) and "iso" (ISO 8601 with fractions and Z). Each figure
is the best of --runs runs, in nanoseconds per text. pandas reads the mixed texts through
dateutil, one at a time: it is timed on the first --pandas-sample texts only. Before any
timing, parse_many's results are checked against the C program's (the same failures, the same
sum of instants).

    python3 bench/bench_parse_many.py [--texts 1000000] [--runs 5] [--pandas-sample 50000]

Run it with the package installed (see the README) from anywhere; it builds the library's
static archive and the C program under build/python-bench of the repository.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np
import pandas as pd

import morva_time

ROOT = pathlib.Path(__file__).resolve().parents[3]
HERE = pathlib.Path(__file__).resolve().parent
NOW = 1700000000
ZONE = "UTC"
UCS4 = "'U' array"
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
DAYS = "Mon Tue Wed Thu Fri Sat Sun".split()
PHRASES = ["{n} weeks ago", "next mon 9am", "in {n} days", "yesterday {h}:{m:02d}",
           "tomorrow at {h}pm", "last friday", "{n} hours ago", "next month",
           "{h}:{m:02d} tomorrow", "{n} days ago"]


def mixed(count: int, seed: int = 1) -> list[str]:
    rng = random.Random(seed)
    texts = []
    for i in range(count):
        t = time.gmtime(rng.randrange(1577836800, 1735689600))  # 2020 .. 2024
        frac = rng.randrange(1000)
        kind = i % 5
        if kind == 0:
            texts.append(time.strftime("%Y-%m-%d %H:%M:%S", t) + f",{frac:03d}")
        elif kind == 1:
            texts.append(f"{MONTHS[t.tm_mon - 1]} {t.tm_mday:2d} " + time.strftime("%H:%M:%S", t))
        elif kind == 2:
            offset = rng.choice(["Z", "+01:00", "-05:00", "+05:30"])
            texts.append(time.strftime("%Y-%m-%dT%H:%M:%S", t) + f".{frac:03d}{offset}")
        elif kind == 3:
            offset = rng.choice(["+0000", "+0100", "-0800", "-0330"])
            texts.append(f"{DAYS[t.tm_wday]}, {t.tm_mday} {MONTHS[t.tm_mon - 1]} {t.tm_year} "
                         + time.strftime("%H:%M:%S", t) + f" {offset}")
        else:
            texts.append(rng.choice(PHRASES).format(n=rng.randrange(1, 30),
                                                    h=rng.randrange(1, 12),
                                                    m=rng.randrange(60)))
    return texts


def iso(count: int, seed: int = 2) -> list[str]:
    rng = random.Random(seed)
    return [time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(rng.randrange(1577836800, 1735689600)))
            + f".{rng.randrange(1000000):06d}Z" for _ in range(count)]


def best(runs: int, work) -> float:
    """The least time of `runs` calls of work(), in seconds."""
    least = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        least = min(least, time.perf_counter() - start)
    return least


def c_program() -> pathlib.Path:
    """The C program over the library built as setup.py builds it (a Release static archive)."""
    build = ROOT / "build" / "python-bench"
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DMORVA_TIME_BUILD_STATIC=ON",
                    "-DMORVA_TIME_BUILD_TESTS=OFF", "-DMORVA_TIME_BUILD_TOOLS=OFF",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "morva-time-static"],
                   check=True, stdout=subprocess.DEVNULL)
    archive = next(build.rglob("libmorva-time.a"))
    program = build / "c_batch"
    subprocess.run(["cc", "-O2", "-std=c11", "-D_POSIX_C_SOURCE=200809L",
                    f"-I{ROOT / 'lib' / 'libmorva-time' / 'include'}", str(HERE / "c_batch.c"),
                    str(archive), "-lstdc++", "-o", str(program)], check=True)
    return program


def c_batch(program: pathlib.Path, texts: list[str], runs: int) -> tuple[int, int, float]:
    """(failures, sum of seconds plus nanoseconds of the texts that parsed, best seconds)."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
        file.write("\n".join(texts) + "\n")
    try:
        out = subprocess.run([str(program), file.name, ZONE, str(NOW), str(runs)], check=True,
                             capture_output=True, text=True).stdout.split()
    finally:
        os.unlink(file.name)
    assert int(out[0]) == len(texts)
    return int(out[1]), int(out[3]), float(out[2])


def checked(values: np.ndarray) -> tuple[int, int]:
    """(failures, sum of seconds plus nanoseconds) of parse_many's values, as c_batch sums."""
    ok = values[~np.isnat(values)].astype(np.int64)
    seconds, nanoseconds = np.divmod(ok, 1_000_000_000)
    total = int(seconds.sum(dtype=np.int64)) + int(nanoseconds.sum(dtype=np.int64))
    return len(values) - len(ok), total


def per_text(seconds: float, count: int) -> str:
    return f"{seconds / count * 1e9:9.1f} ns/text"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--texts", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pandas-sample", type=int, default=50_000)
    args = parser.parse_args()
    program = c_program()
    print(f"morva_time {morva_time.__version__}, numpy {np.__version__}, pandas {pd.__version__}, "
          f"python {sys.version.split()[0]}; {args.texts} texts, best of {args.runs}, zone {ZONE}")

    for name, texts in (("mixed", mixed(args.texts)), ("iso", iso(args.texts))):
        inputs = {"list of str": texts, "object array": np.array(texts, dtype=object),
                  UCS4: np.array(texts), "'S' array": np.array(texts, dtype="S")}
        failures, total, c_seconds = c_batch(program, texts, args.runs)
        got = morva_time.parse_many(inputs[UCS4], zone=ZONE, now=NOW, errors="coerce")
        assert checked(got) == (failures, total), (name, checked(got), failures, total)
        print(f"\n{name}: {failures} of {len(texts)} texts fail")
        print(f"  C, the library's batch call      {per_text(c_seconds, len(texts))}")
        ours = {}
        for kind, source in inputs.items():
            ours[kind] = best(args.runs, lambda: morva_time.parse_many(
                source, zone=ZONE, now=NOW, errors="coerce"))
            print(f"  parse_many, {kind:16s}      {per_text(ours[kind], len(texts))}"
                  f"   {ours[kind] / c_seconds:5.2f}x C")

        # The GIL is released while the library parses: threads share the work.
        for threads in (2, 4):
            parts = np.array_split(inputs[UCS4], threads)
            with concurrent.futures.ThreadPoolExecutor(threads) as pool:
                seconds = best(args.runs, lambda: list(pool.map(
                    lambda part: morva_time.parse_many(part, zone=ZONE, now=NOW,
                                                       errors="coerce"), parts)))
            print(f"  parse_many, {UCS4} on {threads} threads  {per_text(seconds, len(texts))}"
                  f"   {ours[UCS4] / seconds:5.2f}x one thread")

        objects = inputs["object array"]
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            if name == "mixed":
                sample = objects[:args.pandas_sample]
                pandas_seconds = best(1, lambda: pd.to_datetime(sample, errors="coerce",
                                                                utc=True))
                scaled = pandas_seconds * len(texts) / len(sample)
                print(f"  pandas.to_datetime (dateutil)    {per_text(pandas_seconds, len(sample))}"
                      f"   (on the first {len(sample)} texts)")
                print(f"  parse_many ('U' array) is {scaled / ours[UCS4]:.0f}x "
                      f"faster; list of str {scaled / ours['list of str']:.0f}x")
            else:
                paths = {
                    "default (ISO inferred)": lambda: pd.to_datetime(objects, utc=True),
                    "infer_datetime_format=True": lambda: pd.to_datetime(
                        objects, utc=True, infer_datetime_format=True),
                    "format='%Y-%m-%dT%H:%M:%S.%f%z'": lambda: pd.to_datetime(
                        objects, utc=True, format="%Y-%m-%dT%H:%M:%S.%f%z"),
                }
                for label, work in paths.items():
                    seconds = best(args.runs, work)
                    print(f"  pandas.to_datetime, {label:32s} {per_text(seconds, len(texts))}"
                          f"   parse_many ('U') {seconds / ours[UCS4]:.2f}x"
                          f" faster, (object) {seconds / ours['object array']:.2f}x")


if __name__ == "__main__":
    main()
