# SPDX-License-Identifier: MIT
"""to_datetime: parse_many's instants as a pandas Series in the zone asked for, index and name
kept; and parse_many from several threads at once."""

from __future__ import annotations

import datetime
import threading

import numpy as np
import pandas as pd
import pytest

import morva_time

NOW = 1700000000
TEXTS = ["2024-03-10 14:22:01.123456789", "tomorrow noon", "feb 30",
         "2024-07-01 12:00 America/New_York", None]


@pytest.mark.parametrize("zone,dtype_zone", [
    ("Europe/Paris", "Europe/Paris"),
    ("UTC", "UTC"),
    ("+05:30", datetime.timezone(datetime.timedelta(hours=5, minutes=30))),
    (datetime.timezone(datetime.timedelta(hours=-3)),
     datetime.timezone(datetime.timedelta(hours=-3))),
])
def test_the_series_is_in_the_zone_with_index_and_name(zone, dtype_zone):
    series = pd.Series(TEXTS, index=pd.Index([10, 3, 7, 1, 2], name="row"), name="when")
    got = morva_time.to_datetime(series, zone=zone, now=NOW, errors="coerce")
    assert got.dtype == pd.DatetimeTZDtype("ns", dtype_zone)
    assert got.index.equals(series.index) and got.name == "when"
    values = morva_time.parse_many(series, zone=zone, now=NOW, errors="coerce")
    np.testing.assert_array_equal(got.dt.tz_convert("UTC").dt.tz_localize(None).to_numpy(),
                                  values)
    # the wall clock of a text read in the zone is its own
    assert got.iloc[0].strftime("%Y-%m-%d %H:%M:%S.%f") == "2024-03-10 14:22:01.123456"


@pytest.mark.parametrize("tz,named", [("Australia/Lord_Howe", True), ("America/New_York", True),
                                      (":Europe/Dublin", True), ("EST5EDT,M3.2.0,M11.1.0", False)])
def test_the_local_zone_by_name_or_else_utc(monkeypatch, tz, named):
    monkeypatch.setenv("TZ", tz)
    got = morva_time.to_datetime(pd.Series(["2024-07-01 12:00"]), now=NOW)
    assert str(got.dtype.tz) == (tz.lstrip(":") if named else "UTC")
    assert got.iloc[0] == pd.Timestamp(
        morva_time.parse("2024-07-01 12:00", now=NOW)).tz_convert("UTC")


def test_raise_and_other_inputs():
    with pytest.raises(morva_time.ParseError) as caught:
        morva_time.to_datetime(pd.Series(TEXTS), zone="UTC", now=NOW)
    assert caught.value.index == 2
    listed = morva_time.to_datetime(["2024-01-01", "2024-01-02"], zone="UTC", now=NOW)
    assert listed.index.equals(pd.RangeIndex(2))


def test_threads_parse_at_once_and_each_gets_its_own_results():
    texts = np.array(["2024-03-10 14:22", "next mon 9am", "3 weeks ago", "x"] * 5000)
    zones = ["Europe/Paris", "Asia/Kolkata", "America/New_York", "Pacific/Chatham"]
    alone = {z: morva_time.parse_many(texts, zone=z, now=NOW, errors="coerce") for z in zones}
    together: dict[str, list] = {z: [] for z in zones}

    def work(zone):
        for _ in range(5):
            together[zone].append(
                morva_time.parse_many(texts, zone=zone, now=NOW, errors="coerce"))

    threads = [threading.Thread(target=work, args=(z,)) for z in zones]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for zone in zones:
        assert len(together[zone]) == 5
        for got in together[zone]:
            np.testing.assert_array_equal(got, alone[zone])


def test_a_series_zone_reads_back_as_the_same_zone():
    # pandas 1.5 gives a named zone as a pytz zone; it names the zone it was made from
    first = morva_time.to_datetime(pd.Series(["2024-07-01 12:00"]), zone="Asia/Kolkata", now=NOW)
    again = morva_time.to_datetime(pd.Series(["2024-07-01 12:00"]), zone=first.dt.tz, now=NOW)
    pd.testing.assert_series_equal(first, again)
    assert again.iloc[0].strftime("%H:%M %z") == "12:00 +0530"
