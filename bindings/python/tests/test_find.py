# SPDX-License-Identifier: MIT
"""find and find_all against the tool's --find: the same spans and instants; spans as indexes
of the text given (characters of a str, bytes of bytes)."""

from __future__ import annotations

import datetime

import pytest

import morva_time

NOW = 1700000000
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)

TEXTS = [
    "Can we meet tomorrow at 10am? I am away on Friday.",
    "Shipped 2024-03-10 14:22 UTC; due by Fri. Call me in 3 days.",
    "Date: Tue, 10 Mar 2026 09:15:00 -0500 (EST)",
    "May I march on? It took 3 days, cost $10.50, error 404 at 10.0.0.1",
    "2024-03-10T14:22:01.123456789Z|2024-03-11T00:00:00+05:30",
    "see you Monday at 9, or next week",
    "nothing to see here",
    "",
    "line one at 5pm\nline two at 6pm",
]
ZONES = ["UTC", "Europe/Dublin", "Pacific/Chatham", "America/New_York"]


def instant_ns(value: datetime.datetime) -> int:
    delta = value - EPOCH
    return (delta.days * 86400 + delta.seconds) * 10**9 + delta.microseconds * 1000


@pytest.mark.parametrize("zone", ZONES)
def test_find_all_finds_what_the_tool_finds(oracle, zone):
    # the tool reads a line at a time: a text with a line end is given to it as its lines
    texts = [t for t in TEXTS if "\n" not in t]
    wanted = oracle.find(texts, zone, f"@{NOW}")
    for text, want in zip(texts, wanted):
        got = morva_time.find_all(text, zone=zone, now=NOW)
        assert [(m.start, m.end) for m in got] == [(b, e) for b, e, _ in want], text
        assert [instant_ns(m.value) for m in got] == [ns // 1000 * 1000 for _, _, ns in want]
        assert all(m.text == text[m.start:m.end] for m in got)
        for m in got:  # the value is what parse gives for the span alone
            assert m.value == morva_time.parse(m.text, zone=zone, now=NOW)
        first = morva_time.find(text, zone=zone, now=NOW)
        assert first == (got[0] if got else None)


def test_no_span_crosses_a_line_end(oracle):
    got = morva_time.find_all(TEXTS[-1], zone="UTC", now=NOW)
    assert [m.text for m in got] == ["at 5pm", "at 6pm"]
    lines = TEXTS[-1].split("\n")
    want = oracle.find(lines, "UTC", f"@{NOW}")
    assert [instant_ns(m.value) for m in got] == [ns for line in want for _, _, ns in line]


def test_spans_index_the_text_as_given():
    text = "Le café ouvre à 10h — tomorrow at 10am, naïvement le 2024-03-10"
    got = morva_time.find_all(text, zone="UTC", now=NOW)
    assert [m.text for m in got] == ["tomorrow at 10am", "2024-03-10"]
    assert all(text[m.start:m.end] == m.text for m in got)
    encoded = text.encode()
    in_bytes = morva_time.find_all(encoded, zone="UTC", now=NOW)
    assert [encoded[m.start:m.end] for m in in_bytes] == [b"tomorrow at 10am", b"2024-03-10"]
    assert [m.value for m in in_bytes] == [m.value for m in got]
    # start counts characters of a str, bytes of bytes
    after = got[0].end
    assert morva_time.find(text, zone="UTC", now=NOW, start=after).text == "2024-03-10"
    assert morva_time.find(encoded, zone="UTC", now=NOW,
                           start=in_bytes[0].end).text == b"2024-03-10"


def test_start_and_the_ends_of_the_text():
    text = "at 5pm and at 6pm"
    assert [m.text for m in morva_time.find_all(text, zone="UTC", now=NOW, start=6)] == ["at 6pm"]
    assert morva_time.find(text, zone="UTC", now=NOW, start=len(text)) is None
    assert morva_time.find_all(text, zone="UTC", now=NOW, start=len(text) + 5) == []
    with pytest.raises(ValueError):
        morva_time.find(text, start=-1)
    with pytest.raises(TypeError):
        morva_time.find(["at 5pm"])
    with pytest.raises(morva_time.UnknownZoneError):
        morva_time.find(text, zone="Europe/Pariss")


def test_one_now_for_every_date_of_a_text():
    got = morva_time.find_all("in 2 hours; in 2 hours; in 2 hours", zone="UTC")
    assert len(got) == 3 and len({m.value for m in got}) == 1
