# SPDX-License-Identifier: MIT
"""The oracle that parse results are judged by: the tool morva-date, run as a subprocess,
`morva-date --tsv -e --now=@N -z ZONE -- TEXT...`, whose answers come from the same library
through an independent path (the tool's own reading of options and its own printing)."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[3]
NS = 1_000_000_000


def _find_tool() -> str | None:
    given = os.environ.get("MORVA_DATE")
    if given:
        return given
    for preset in ("ci", "dev", "release"):
        candidate = ROOT / "build" / preset / "tools" / "morva-date" / "morva-date"
        if candidate.is_file():
            return str(candidate)
    return shutil.which("morva-date")


def _instant_ns(field: str) -> int:
    """Nanoseconds since the epoch of the tool's -e output ("-1.500000000" is -1.5 s)."""
    negative = field.startswith("-")
    whole, _, fraction = field.lstrip("-").partition(".")
    value = int(whole) * NS + int(fraction.ljust(9, "0") or 0)
    return -value if negative else value


class Oracle:
    def __init__(self, tool: str) -> None:
        self.tool = tool

    def read(self, texts, zone: str, now: str, *options: str) -> list[int | str]:
        """For each text, its instant in nanoseconds since the epoch, or the tool's message
        for a text that does not parse ("cannot parse 'TEXT': ...")."""
        command = [self.tool, "--tsv", "-e", f"--now={now}", "-z", zone, *options, "--", *texts]
        run = subprocess.run(command, capture_output=True, text=True, encoding="utf-8",
                             errors="surrogateescape")
        lines = run.stdout.splitlines()
        assert run.returncode in (0, 1) and len(lines) == len(texts), (run.returncode,
                                                                      run.stderr)
        answers: list[int | str] = []
        for line in lines:
            fields = line.split("\t")
            answers.append(_instant_ns(fields[1]) if fields[1] else fields[2])
        return answers

    def find(self, texts, zone: str, now: str) -> list[list[tuple[int, int, int]]]:
        """For each text, the dates the tool finds in it: (start, end, instant in nanoseconds),
        the span in bytes of the text's UTF-8."""
        command = [self.tool, "--find", "-e", f"--now={now}", "-z", zone, "--", *texts]
        run = subprocess.run(command, capture_output=True, text=True, encoding="utf-8",
                             errors="surrogateescape")
        assert run.returncode in (0, 1), run.stderr
        dates: list[list[tuple[int, int, int]]] = [[] for _ in texts]
        for line in run.stdout.splitlines():
            number, start, end, instant = line.split("\t")
            dates[int(number) - 1].append((int(start), int(end), _instant_ns(instant)))
        return dates


@pytest.fixture(scope="session")
def oracle() -> Oracle:
    tool = _find_tool()
    if tool is None:
        pytest.fail("the tests need the tool morva-date as their oracle: build it (cmake "
                    "--workflow --preset dev) or set MORVA_DATE to its path")
    return Oracle(tool)
