# SPDX-License-Identifier: MIT
"""parse_many against the tool: the same instants, NaT for the same failures, from every kind
of input the function takes, in zones whose offsets are not whole hours or change oddly."""

from __future__ import annotations

import numpy as np
import pandas as pd
import pytest

import morva_time

NOW = "@1700000000"  # 2023-11-14 22:13:20 UTC, a Tuesday
NOW_SECONDS = 1700000000

TEXTS = [
    # log timestamps
    "2023-11-14 08:15:02,123",
    "2023-11-14T08:15:02.123456789",
    "Nov 14 08:15:02",
    "14/Nov/2023:08:15:02 +0000",
    "2023-11-14 08:15:02.5 UTC",
    # RFC 3339 and ISO 8601
    "2024-03-10T14:22:01+01:00",
    "2024-03-10T14:22:01.123456789Z",
    "2024-03-10 14:22:01-03:30",
    "20240310T142201Z",
    "2024-W10-7",
    "2024-070",
    # mail dates
    "Sun, 10 Mar 2024 14:22:01 +0100",
    "10 Mar 2024 14:22 GMT",
    "Tue, 14 Nov 2023 08:15:02 -0800 (PST)",
    # phrases
    "3 weeks ago",
    "next mon 9am",
    "tomorrow at 5pm",
    "last day of next month",
    "noon tomorrow",
    "in 3 days",
    "yesterday 23:59:59",
    # named zones in the text, epoch seconds
    "2024-07-01 12:00 America/New_York",
    "2024-01-01 12:00 Asia/Kolkata",
    "@1700000000.25",
    "@-1.5",
    # the zone's own oddities: a gap and a fold in several zones, an era of local mean time
    "2024-03-31 01:30",
    "2024-10-27 01:30",
    "2024-04-07 02:15",
    "1850-06-01 12:00",
    "2024-01-01 00:00",
    # failures
    "feb 30",
    "tomorow",
    "",
    "x",
    "10:61",
    "2024-01-01 2024-01-02",
    "\x01",
    # outside what datetime64[ns] holds, and its two ends
    "0100-01-01",
    "2300-01-01",
    "1677-09-21T00:12:43.145224192Z",
    "1677-09-21T00:12:43.145224193Z",
    "2262-04-11T23:47:16.854775807Z",
    "2262-04-11T23:47:16.854775808Z",
    # not ASCII: read as UTF-8
    "2024-01-01 (café)",
    "2024-01-01 ☃",
]

ZONES = ["UTC", "Europe/Dublin", "Australia/Lord_Howe", "Africa/Casablanca", "Pacific/Chatham",
         "America/New_York", "Europe/Paris", "+05:30"]

NAT = np.datetime64("NaT", "ns")
LOW = np.iinfo(np.int64).min + 1  # NaT is int64's least value; the others are instants
HIGH = np.iinfo(np.int64).max


def expected(answers) -> np.ndarray:
    """The values parse_many must give (errors="coerce") for the tool's answers: the instant
    when datetime64[ns] holds it, else NaT."""
    values = [a if isinstance(a, int) and LOW <= a <= HIGH else None for a in answers]
    return np.array([np.datetime64(v, "ns") if v is not None else NAT for v in values])


@pytest.mark.parametrize("zone", ZONES)
def test_every_input_kind_gives_the_tools_instants(oracle, zone):
    want = expected(oracle.read(TEXTS, zone, NOW))
    inputs = {
        "list": list(TEXTS),
        "tuple": tuple(TEXTS),
        "generator": (t for t in TEXTS),
        "str array": np.array(TEXTS),
        "object array": np.array(TEXTS, dtype=object),
        "bytes array": np.array([t.encode() for t in TEXTS], dtype="S"),
        "list of bytes": [t.encode() for t in TEXTS],
        "Series": pd.Series(TEXTS, index=range(100, 100 + len(TEXTS))),
        "string Series": pd.Series(TEXTS, dtype="string"),
        "Index": pd.Index(TEXTS),
    }
    for kind, texts in inputs.items():
        got = morva_time.parse_many(texts, zone=zone, now=NOW_SECONDS, errors="coerce")
        assert got.dtype == np.dtype("datetime64[ns]"), kind
        mismatched = [(t, g, w) for t, g, w in zip(TEXTS, got, want)
                      if not (g == w or (np.isnat(g) and np.isnat(w)))]
        assert not mismatched, (kind, mismatched)


def test_the_ends_of_datetime64_ns():
    texts = ["1677-09-21T00:12:43.145224193Z", "2262-04-11T23:47:16.854775807Z",
             "1677-09-21T00:12:43.145224192Z", "2262-04-11T23:47:16.854775808Z"]
    got = morva_time.parse_many(texts, zone="UTC", now=0, errors="coerce")
    # numpy's own reading of the two ends
    assert got[0] == np.datetime64("1677-09-21T00:12:43.145224193", "ns")
    assert got[1] == np.datetime64("2262-04-11T23:47:16.854775807", "ns")
    assert np.isnat(got[2]) and np.isnat(got[3])  # never wrapped, never mistaken for NaT


@pytest.mark.parametrize("text,index", [("1677-09-21T00:12:43.145224192Z", 1),
                                        ("2300-01-01", 1), ("0100-01-01", 1)])
def test_outside_datetime64_ns_raises(text, index):
    with pytest.raises(morva_time.ParseError) as caught:
        morva_time.parse_many(["2024-01-01", text], zone="UTC", now=0)
    error = caught.value
    assert (error.kind, error.index, error.text) == (morva_time.ErrorKind.RANGE, index, text)
    assert "datetime64[ns]" in str(error)


def test_raise_names_the_first_failing_text_and_its_place(oracle):
    texts = ["2024-01-01"] * 5000 + ["feb 30"] + ["2024-01-02"] * 10 + ["tomorow"]
    answer = oracle.read(["feb 30"], "Europe/Paris", NOW)[0]
    for source in (texts, np.array(texts), np.array(texts, dtype=object)):
        with pytest.raises(morva_time.ParseError) as caught:
            morva_time.parse_many(source, zone="Europe/Paris", now=NOW_SECONDS)
        error = caught.value
        assert (error.index, error.text) == (5000, "feb 30")
        assert error.kind == morva_time.ErrorKind.INVALID_DATE
        assert (error.column, error.length) == (1, 6)
        assert answer == f"cannot parse 'feb 30': {error.message}"
        assert str(error) == f"cannot parse text 5000 'feb 30': {error.message}"


def test_missing_values_are_nat_under_either_choice():
    texts = ["2024-01-01T00:00Z", None, float("nan"), pd.NA, pd.NaT, np.datetime64("NaT"),
             np.float32("nan"), "2024-01-02T00:00Z"]
    for errors in ("raise", "coerce"):
        got = morva_time.parse_many(texts, now=0, errors=errors)
        assert [np.isnat(v) for v in got] == [False] + [True] * 6 + [False]
        assert got[7] - got[0] == np.timedelta64(86400, "s")


@pytest.mark.parametrize("item", [5, 1.5, object(), ["2024-01-01"]])
def test_items_that_are_not_texts_are_refused(item):
    for errors in ("raise", "coerce"):
        with pytest.raises(TypeError, match="text 1 is a"):
            morva_time.parse_many(["2024-01-01", item], now=0, errors=errors)


@pytest.mark.parametrize("texts", ["2024-01-01", b"2024-01-01", np.array([1, 2]),
                                   np.array(["2024"], dtype="datetime64[ns]")])
def test_inputs_that_are_not_many_texts_are_refused(texts):
    with pytest.raises(TypeError):
        morva_time.parse_many(texts)


def test_arrays_keep_their_shape_and_any_layout():
    grid = np.array([["2024-01-01T00:00Z", "2024-01-02T00:00Z", "x"],
                     ["2024-01-03T00:00Z", "2024-01-04T00:00Z", "x"]])
    flat = morva_time.parse_many(grid.reshape(-1), now=0, errors="coerce")
    got = morva_time.parse_many(grid, now=0, errors="coerce")
    assert got.shape == (2, 3)
    np.testing.assert_array_equal(got.reshape(-1), flat)
    # a strided view and an array in the other byte order
    np.testing.assert_array_equal(morva_time.parse_many(grid[:, 1], now=0), flat[[1, 4]])
    swapped = grid.astype(grid.dtype.newbyteorder())
    np.testing.assert_array_equal(
        morva_time.parse_many(swapped, now=0, errors="coerce"), got)
    assert morva_time.parse_many([], now=0).shape == (0,)


def test_an_array_item_is_the_text_numpy_shows():
    # numpy drops trailing NULs of a fixed-width item and keeps inner ones, which the library
    # refuses as bytes it does not know
    items = ["2024-01-01\x00", "2024-01-01\x00x", "\x00"]
    for array in (np.array(items), np.array([i.encode() for i in items])):
        shown = list(array)
        assert shown[0] in ("2024-01-01", b"2024-01-01")
        got = morva_time.parse_many(array, zone="UTC", now=0, errors="coerce")
        np.testing.assert_array_equal(got, morva_time.parse_many(shown, zone="UTC", now=0,
                                                                 errors="coerce"))
        assert got[0] == np.datetime64("2024-01-01", "ns") and np.isnat(got[1])
    with pytest.raises(morva_time.ParseError) as caught:
        morva_time.parse_many(np.array(items[1:]), zone="UTC", now=0)
    assert (caught.value.kind, caught.value.column) == (morva_time.ErrorKind.BYTE, 11)


def test_code_points_that_utf8_cannot_hold_fail_and_never_crash():
    items = ["2024-01-01 \ud800", "\udfff"]
    for source in (items, np.array(items), np.array(items, dtype=object)):
        got = morva_time.parse_many(source, zone="UTC", now=0, errors="coerce")
        assert np.isnat(got).all()
        with pytest.raises(morva_time.ParseError) as caught:
            morva_time.parse_many(source, zone="UTC", now=0)
        assert caught.value.kind == morva_time.ErrorKind.BYTE
        assert caught.value.index == 0


def test_texts_longer_than_a_chunk():
    long = "2024-01-01" + " " * 400_000 + "10:00"
    texts = ["2024-01-01T00:00Z", long, "2024-01-02T00:00Z", "x" * 300_000]
    try:
        single = np.datetime64(morva_time.parse(long, zone="UTC", now=0).replace(tzinfo=None))
    except morva_time.ParseError:
        single = np.datetime64("NaT")
    for source in (texts, np.array(texts)):
        got = morva_time.parse_many(source, zone="UTC", now=0, errors="coerce")
        assert got[0] == np.datetime64("2024-01-01", "ns")
        assert got[1] == single or (np.isnat(got[1]) and np.isnat(single))
        assert got[2] == np.datetime64("2024-01-02", "ns")
        assert np.isnat(got[3])


def test_one_now_for_every_text():
    # with the clock as now, the clock is read once: equal texts give equal instants
    got = morva_time.parse_many(["now"] * 20000, zone="UTC")
    assert (got == got[0]).all()


def test_random_texts_read_alike_from_every_input_kind():
    # pieces of dates, other code points (accents, a snowman, a surrogate, a NUL, astral) and
    # bytes, mixed at random: whatever a text gives, it gives the same from every layout
    rng = np.random.default_rng(20240310)
    pieces = ["2024", "-03-10", "T14:22", ":01", ".5", "Z", "+05:30", " ", "tomorrow", " 9am",
              "ago", "3 weeks", "Europe/Paris", "é", "☃", "\ud800", "\x00", "\U0001F600", ","]
    texts = ["".join(rng.choice(pieces, size=rng.integers(0, 6))) for _ in range(3000)]
    array = np.array(texts)
    shown = list(array)  # numpy's own view of each item: trailing NULs dropped
    expected = morva_time.parse_many(shown, zone="Pacific/Chatham", now=NOW_SECONDS,
                                     errors="coerce")
    assert (~np.isnat(expected)).sum() > 100  # the table reaches dates, not only faults
    for source in (array, np.array(shown, dtype=object), tuple(shown)):
        np.testing.assert_array_equal(
            morva_time.parse_many(source, zone="Pacific/Chatham", now=NOW_SECONDS,
                                  errors="coerce"), expected)
    encodable = [t for t in shown if "\ud800" not in t]
    as_bytes = np.array([t.encode() for t in encodable], dtype="S")
    np.testing.assert_array_equal(
        morva_time.parse_many(as_bytes, zone="Pacific/Chatham", now=NOW_SECONDS,
                              errors="coerce"),
        morva_time.parse_many(list(as_bytes), zone="Pacific/Chatham", now=NOW_SECONDS,
                              errors="coerce"))
