"""Results as Python's types: an aware datetime with the zone's tzinfo, a pandas zone."""

from __future__ import annotations

import datetime
import functools
import zoneinfo

_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
_WALL_EPOCH = datetime.datetime(1970, 1, 1)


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


def aware_datetime(seconds: int, nanoseconds: int, utc_offset: int,
                   label: str) -> datetime.datetime:
    """The instant as a datetime in its zone, the nanoseconds truncated to microseconds."""
    offset = datetime.timedelta(seconds=utc_offset)
    zone = None if is_offset(label) else _named(label)
    # A zone that Python's zone database lacks keeps its instant and offset, as a fixed zone.
    tzinfo = zone if zone is not None else datetime.timezone(offset)
    micro = datetime.timedelta(seconds=seconds + utc_offset, microseconds=nanoseconds // 1000)
    try:
        wall = (_WALL_EPOCH + micro).replace(tzinfo=tzinfo)
    except OverflowError:
        raise OverflowError(f"the instant {seconds} s since the epoch at offset {offset} lies "
                            "outside the years that datetime holds") from None
    if zone is None or wall.utcoffset() == offset:
        return wall
    # The second of two readings of a repeated wall time.
    second = wall.replace(fold=1)
    if second.utcoffset() == offset:
        return second
    # Python's zone data gives this zone another offset at the instant: the instant is kept.
    return (_EPOCH + datetime.timedelta(seconds=seconds, microseconds=nanoseconds // 1000)
            ).astimezone(zone)


def pandas_zone(label: str, local: bool):
    """The tz of a pandas dtype for a zone label: the name, a fixed offset, or for the
    process's local zone without a name of the zone database, UTC."""
    if is_offset(label):
        return "UTC" if local else datetime.timezone(offset_of(label))
    return label
