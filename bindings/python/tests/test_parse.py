# SPDX-License-Identifier: MIT
"""parse: the tool's instant, shown in the result's zone as Python's zoneinfo shows it, and
the options (zone, now, dst, day_first, strict) as the tool's own options give them."""

from __future__ import annotations

import datetime
import pickle
import subprocess
import zoneinfo

import numpy as np
import pandas as pd
import pytest

import morva_time
from morva_time import ErrorKind, ParseError, UnknownZoneError

UTC = datetime.timezone.utc
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=UTC)
NOW = 1700000000  # 2023-11-14 22:13:20 UTC


def instant_ns(value: datetime.datetime) -> int:
    delta = value - EPOCH
    return (delta.days * 86400 + delta.seconds) * 10**9 + delta.microseconds * 1000


def truncated(ns: int) -> int:
    """The instant that a datetime holds of ns: the nanoseconds cut to microseconds."""
    return ns // 1000 * 1000


# text, zone read in; every text names no zone of its own, so the result is in `zone`
IN_ZONE = [
    ("2024-03-10 14:22:01.123456789", "Europe/Paris"),
    ("2024-10-27 01:30", "Europe/Dublin"),     # the fold: the earlier of the two
    ("2024-03-31 01:30", "Europe/Dublin"),     # the gap: moved forward
    ("2024-04-07 01:45", "Australia/Lord_Howe"),  # a fold of half an hour
    ("2024-10-06 02:15", "Australia/Lord_Howe"),  # a gap of half an hour
    ("2024-04-14 02:30", "Africa/Casablanca"),  # around Ramadan the offset changes back
    ("2024-04-07 03:30", "Pacific/Chatham"),   # +13:45 to +12:45
    ("1850-06-01 12:00", "Europe/Paris"),      # local mean time, an offset with seconds
    ("tomorrow 9am", "Asia/Tokyo"),
    ("3 weeks ago", "America/New_York"),
    ("last day of next month", "Asia/Kolkata"),
    ("2024-06-01", "UTC"),
]


@pytest.mark.parametrize("text,zone", IN_ZONE)
def test_a_text_read_in_a_named_zone(oracle, text, zone):
    want = oracle.read([text], zone, f"@{NOW}")[0]
    got = morva_time.parse(text, zone=zone, now=NOW)
    assert instant_ns(got) == truncated(want)
    assert got.tzinfo == zoneinfo.ZoneInfo(zone)
    # the wall clock and fold of that instant in that zone, as zoneinfo computes them
    shown = (EPOCH + datetime.timedelta(microseconds=want // 1000)).astimezone(
        zoneinfo.ZoneInfo(zone))
    assert (got.replace(tzinfo=None), got.fold) == (shown.replace(tzinfo=None), shown.fold)


def test_a_zone_that_the_text_names_or_the_local_zone_is_a_zoneinfo(oracle, monkeypatch):
    monkeypatch.setenv("TZ", "Pacific/Chatham")
    named = morva_time.parse("2024-07-01 12:00 America/New_York", zone="UTC", now=NOW)
    assert named.tzinfo == zoneinfo.ZoneInfo("America/New_York")
    assert (named.hour, named.minute) == (12, 0)
    local = morva_time.parse("2024-07-01 12:00", now=NOW)
    assert local.tzinfo == zoneinfo.ZoneInfo("Pacific/Chatham")
    assert instant_ns(local) == oracle.read(["2024-07-01 12:00"], "Pacific/Chatham",
                                            f"@{NOW}")[0]


# text, its own offset (seconds east), and the zone it is read in
OWN_OFFSET = [
    ("2021-02-25T10:30:00+05:30", 19800, "Europe/Paris"),
    ("Sun, 10 Mar 2024 14:22:01 -0330", -12600, "UTC"),
    ("2024-03-10 14:22 EST", -18000, "Europe/Paris"),
    ("2024-03-10 14:22", 19800, "+05:30"),
    ("1850-06-01 12:00:00", 561, "Europe/Paris"),  # the zone itself, at an offset with seconds
]


@pytest.mark.parametrize("text,offset,zone", OWN_OFFSET)
def test_a_text_with_a_fixed_offset_is_in_that_offset(oracle, text, offset, zone):
    want = oracle.read([text], zone, f"@{NOW}")[0]
    got = morva_time.parse(text, zone=zone, now=NOW)
    assert instant_ns(got) == want
    if zone == "Europe/Paris" and "1850" in text:
        assert got.tzinfo == zoneinfo.ZoneInfo(zone) and got.utcoffset().total_seconds() == 561
    else:
        assert got.tzinfo == datetime.timezone(datetime.timedelta(seconds=offset))


@pytest.mark.parametrize("text,zone", [("2024-03-10T14:22:01Z", "Asia/Tokyo"),
                                       ("2024-03-10T14:22:01+00:00", "Asia/Tokyo"),
                                       ("2024-03-10 14:22", "UTC"), ("2024-03-10 14:22", "Z")])
def test_utc_is_the_zone_utc(text, zone):
    got = morva_time.parse(text, zone=zone, now=NOW)
    assert got.tzinfo == zoneinfo.ZoneInfo("UTC") and (got.hour, got.minute) == (14, 22)


def test_bytes_and_str_read_alike():
    for text in ("2024-03-10 14:22", "next mon 9am"):
        assert morva_time.parse(text.encode(), zone="UTC", now=NOW) == morva_time.parse(
            text, zone="UTC", now=NOW)


# text, kind, column, length: the places come from reading the texts by hand
FAULTS = [
    ("tomorow", ErrorKind.UNKNOWN_WORD, 1, 7),
    ("feb 30", ErrorKind.INVALID_DATE, 1, 6),
    ("10:00 q", ErrorKind.ZONE_LETTER, 7, 1),
    ("2024-01-01 2024-01-02", ErrorKind.REPEATED_ITEM, 1, 10),  # the first of the two
    ("2024-01-01 \x01", ErrorKind.BYTE, 12, 1),
    ("2024-01-01 Mars/Olympus_Mons", ErrorKind.UNKNOWN_ZONE, 12, 17),
]


@pytest.mark.parametrize("text,kind,column,length", FAULTS)
def test_faults_carry_kind_place_and_the_librarys_message(oracle, text, kind, column, length):
    answer = oracle.read([text], "UTC", f"@{NOW}")[0]
    with pytest.raises(ParseError) as caught:
        morva_time.parse(text, zone="UTC", now=NOW)
    error = caught.value
    assert isinstance(error, ValueError)
    assert (error.kind, error.column, error.length, error.text, error.index) == (
        kind, column, length, text, None)
    assert answer == str(error) == f"cannot parse {text!r}: {error.message}"


def test_kinds_are_described_by_the_library():
    assert ErrorKind.UNKNOWN_WORD.description == "unknown word"
    assert all(kind.description for kind in ErrorKind)


def test_a_nul_inside_a_text_is_a_fault_at_its_column():
    for text in ("2024-01-01\x00", "2024-01-01\x0010:00", b"\x002024"):
        with pytest.raises(ParseError) as caught:
            morva_time.parse(text, zone="UTC", now=NOW)
        column = (text.index("\x00") if isinstance(text, str) else text.index(b"\x00")) + 1
        assert (caught.value.kind, caught.value.column) == (ErrorKind.BYTE, column)


def test_faults_survive_pickling():
    with pytest.raises(ParseError) as caught:
        morva_time.parse_many(["2024-01-01", "tomorow"], zone="UTC", now=NOW)
    copy = pickle.loads(pickle.dumps(caught.value))
    assert (type(copy), str(copy), copy.kind, copy.column, copy.index) == (
        ParseError, str(caught.value), ErrorKind.UNKNOWN_WORD, 1, 1)
    zone_error = pickle.loads(pickle.dumps(UnknownZoneError("Europe/Pariss", "why")))
    assert (zone_error.zone, zone_error.reason) == ("Europe/Pariss", "why")


MISSPELT = ["Europe/Pariss", "", "Europe/Paris\x00", "utc+1", "Europe/../../etc/passwd"]


@pytest.mark.parametrize("zone", MISSPELT)
def test_a_zone_that_names_none_is_refused_everywhere(zone):
    calls = [lambda: morva_time.parse("2024-01-01", zone=zone),
             lambda: morva_time.parse_many(["2024-01-01"], zone=zone),
             lambda: morva_time.parse_many(["2024-01-01"], zone=zone, errors="coerce"),
             lambda: morva_time.to_datetime(pd.Series(["2024-01-01"]), zone=zone,
                                            errors="coerce")]
    for call in calls:
        with pytest.raises(UnknownZoneError) as caught:
            call()
        assert caught.value.zone == zone


def test_a_misspelt_zone_is_told_with_the_librarys_reason(oracle):
    # The reason comes from the library, as morva-date -z gives it: compare with the tool.
    tool = subprocess.run([oracle.tool, "-z", "Europe/Pariss", "now"], capture_output=True,
                          text=True)
    assert tool.returncode != 0 and "did you mean 'Europe/Paris'" in tool.stderr
    with pytest.raises(UnknownZoneError) as caught:
        morva_time.parse("2024-01-01", zone="Europe/Pariss")
    assert caught.value.reason in tool.stderr
    assert "did you mean 'Europe/Paris'" in str(caught.value)


# the forms a zone may take, and the name the tool takes for the same zone
ZONE_FORMS = [
    (zoneinfo.ZoneInfo("America/New_York"), "America/New_York"),
    (datetime.timezone(datetime.timedelta(hours=5, minutes=30)), "+05:30"),
    (datetime.timezone(datetime.timedelta(hours=-3, minutes=-30)), "-03:30"),
    (UTC, "UTC"),
    ("local", "local"),
]


@pytest.mark.parametrize("zone,name", ZONE_FORMS)
def test_zone_objects_read_as_their_names(oracle, monkeypatch, zone, name):
    monkeypatch.setenv("TZ", "Pacific/Chatham")
    texts = ["2024-07-01 12:00", "2024-01-01 12:00"]
    want = oracle.read(texts, name, f"@{NOW}")
    got = [instant_ns(morva_time.parse(t, zone=zone, now=NOW)) for t in texts]
    assert got == want


def test_zone_objects_without_a_usable_name_are_refused():
    with pytest.raises(ValueError, match="whole number of minutes"):
        morva_time.parse("2024-01-01", zone=datetime.timezone(datetime.timedelta(seconds=30)))
    with pytest.raises(TypeError):
        morva_time.parse("2024-01-01", zone=5)


def test_the_local_zone_is_tz(oracle, monkeypatch):
    for tz in ("Australia/Lord_Howe", "America/New_York", "UTC"):
        monkeypatch.setenv("TZ", tz)
        got = morva_time.parse("2024-07-01 12:00", now=NOW)
        assert instant_ns(got) == oracle.read(["2024-07-01 12:00"], tz, f"@{NOW}")[0]


NOWS = [
    (NOW, f"@{NOW}"),
    (1614272400.5, "@1614272400.5"),
    (-1.25, "@-1.25"),
    (np.int64(NOW), f"@{NOW}"),
    (datetime.datetime(2023, 11, 14, 23, 13, 20, 250000,
                       tzinfo=zoneinfo.ZoneInfo("Europe/Paris")), f"@{NOW}.25"),
    (pd.Timestamp(NOW * 10**9 + 123456789, tz="UTC"), f"@{NOW}.123456789"),
    (np.datetime64(NOW * 10**9 + 7, "ns"), f"@{NOW}.000000007"),
]


@pytest.mark.parametrize("now,tool_now", NOWS)
def test_now_in_every_form(oracle, now, tool_now):
    texts = ["3 days ago", "in 2 hours", "now", "tomorrow"]
    want = oracle.read(texts, "Europe/Paris", tool_now)
    got = morva_time.parse_many(texts, zone="Europe/Paris", now=now)
    assert got.astype("int64").tolist() == want
    assert instant_ns(morva_time.parse("now", zone="UTC", now=now)) == truncated(want[2])


@pytest.mark.parametrize("now,error", [(datetime.datetime(2024, 1, 1), ValueError),
                                       (True, TypeError), (float("nan"), ValueError),
                                       ("1700000000", TypeError)])
def test_nows_that_are_refused(now, error):
    with pytest.raises(error):
        morva_time.parse("now", now=now)


@pytest.mark.parametrize("dst", ["compatible", "earlier", "later", "reject"])
def test_dst_choices(oracle, dst):
    texts = ["2026-03-08 02:30", "2026-11-01 01:30", "2026-07-01 12:00"]
    want = oracle.read(texts, "America/New_York", f"@{NOW}", f"--dst={dst}")
    got = morva_time.parse_many(texts, zone="America/New_York", now=NOW, dst=dst,
                                errors="coerce")
    assert [None if np.isnat(g) else int(g.astype("int64")) for g in got] == [
        w if isinstance(w, int) else None for w in want]
    if dst == "reject":
        for text, kind in zip(texts, (ErrorKind.SKIPPED_TIME, ErrorKind.REPEATED_TIME)):
            with pytest.raises(ParseError) as caught:
                morva_time.parse(text, zone="America/New_York", now=NOW, dst=dst)
            assert caught.value.kind == kind
    with pytest.raises(ValueError):
        morva_time.parse("now", dst="latest")


@pytest.mark.parametrize("day_first,strict,options", [(True, False, ["--day-first"]),
                                                      (False, True, ["--strict"]),
                                                      (False, False, [])])
def test_day_first_and_strict(oracle, day_first, strict, options):
    texts = ["10/11/12", "10:00 IST", "2024-01-01 10:00 EST"]
    want = oracle.read(texts, "UTC", f"@{NOW}", *options)
    got = morva_time.parse_many(texts, zone="UTC", now=NOW, day_first=day_first,
                                strict=strict, errors="coerce")
    assert [None if np.isnat(g) else int(g.astype("int64")) for g in got] == [
        w if isinstance(w, int) else None for w in want]
