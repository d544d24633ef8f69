"""Results as Python's types: an aware datetime with the zone's tzinfo, a pandas zone."""

from __future__ import annotations

import datetime
import functools
import zoneinfo

def is_offset(label: str) -> bool:
    """Whether a zone label of the extension is a fixed offset ("+05:30") rather than a name."""
    return label[:1] in ("+", "-")


def offset_of(label: str) -> datetime.timedelta:
    """The offset that a label "+05:30" or "-03:30:15" names."""
    sign = -1 if label[0] == "-" else 1
    parts = [int(part) for part in label[1:].split(":")]
    hours, minutes, seconds = (parts + [0, 0])[:3]
    return sign * datetime.timedelta(hours=hours, minutes=minutes, seconds=seconds)


@functools.lru_cache(maxsize=256)
def _named(label: str) -> zoneinfo.ZoneInfo | None:
    try:
        return zoneinfo.ZoneInfo(label)
    except (zoneinfo.ZoneInfoNotFoundError, ValueError):
        return None


@functools.lru_cache(maxsize=256)
def _fixed(utc_offset: int) -> datetime.timezone:
    return datetime.timezone(datetime.timedelta(seconds=utc_offset))


def aware_datetime(seconds: int, nanoseconds: int, utc_offset: int,
                   label: str) -> datetime.datetime:
    """The instant as a datetime in its zone, the nanoseconds truncated to microseconds.

    The wall time comes from the instant through the tzinfo itself, so that the later of two
    readings of a repeated wall time carries fold=1; where Python's zone data gives the zone
    another offset at that instant than the library's, the instant is what is kept. A zone that
    Python's zone database lacks keeps its instant and offset, as a fixed zone.
    """
    zone = None if is_offset(label) else _named(label)
    tzinfo = zone if zone is not None else _fixed(utc_offset)
    try:
        wall = _datetime_from_seconds(seconds, tzinfo)
    except (OverflowError, ValueError, OSError):
        raise OverflowError(
            f"the instant {seconds} s since the epoch at offset "
            f"{datetime.timedelta(seconds=utc_offset)} lies outside the years that datetime "
            "holds") from None
    return wall if nanoseconds < 1000 else wall.replace(microsecond=nanoseconds // 1000)


_datetime_from_seconds = datetime.datetime.fromtimestamp


def pandas_zone(label: str, local: bool):
    """The tz of a pandas dtype for a zone label: the name, a fixed offset, or for the
    process's local zone without a name of the zone database, UTC."""
    if is_offset(label):
        return "UTC" if local else datetime.timezone(offset_of(label))
    return label
