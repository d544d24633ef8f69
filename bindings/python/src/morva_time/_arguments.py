"""The arguments that every call shares (zone, now, dst, the flags) as the extension takes them."""

from __future__ import annotations

import datetime
import math
import numbers
import sys
import zoneinfo

from . import _morva

_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
_DST = {
    "compatible": _morva.DST_COMPATIBLE,
    "earlier": _morva.DST_EARLIER,
    "later": _morva.DST_LATER,
    "reject": _morva.DST_REJECT,
}


def zone_name(zone: object) -> str | None:
    """The name the library looks the zone up by; None for the process's local zone."""
    if zone is None or isinstance(zone, str):
        return zone
    if isinstance(zone, zoneinfo.ZoneInfo):
        if zone.key is None:
            raise ValueError("a ZoneInfo made from a file has no name to read in; "
                             "give ZoneInfo(name) or the name")
        return zone.key
    if isinstance(zone, datetime.timezone):
        return _offset_name(zone.utcoffset(None))
    name = getattr(zone, "zone", None)  # pytz, which pandas 1.x gives for a named zone
    if isinstance(name, str):
        return name
    raise TypeError("zone must be a name, a zoneinfo.ZoneInfo, a datetime.timezone or None, "
                    f"not {type(zone).__name__}")


def _offset_name(offset: datetime.timedelta) -> str:
    seconds, rest = divmod(offset, datetime.timedelta(seconds=1))
    if rest or seconds % 60:
        raise ValueError(f"the zone's offset {offset} is not a whole number of minutes, "
                         "which the library's fixed zones are")
    if seconds == 0:
        return "UTC"
    sign = "-" if seconds < 0 else "+"
    minutes = abs(seconds) // 60
    return f"{sign}{minutes // 60:02d}:{minutes % 60:02d}"


def now_fields(now: object) -> tuple[int, int, int]:
    """(has_now, seconds, nanoseconds) of the options record; (0, 0, 0) reads the clock."""
    if now is None:
        return (0, 0, 0)
    if isinstance(now, datetime.datetime):
        if now.utcoffset() is None:
            raise ValueError("now must be an aware datetime (or seconds since the epoch): a "
                             "naive one could mean the local time or UTC")
        delta = now - _EPOCH
        nanoseconds = delta.microseconds * 1000 + getattr(now, "nanosecond", 0)  # pandas
        return (1, delta.days * 86400 + delta.seconds, nanoseconds)
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(now, numpy.datetime64):
        if numpy.isnat(now):
            raise ValueError("now is NaT")
        seconds, nanoseconds = divmod(int(now.astype("datetime64[ns]").astype("int64")),
                                      1_000_000_000)
        return (1, seconds, nanoseconds)
    if isinstance(now, bool):
        raise TypeError("now must be a datetime or seconds since the epoch, not a bool")
    if isinstance(now, numbers.Integral):
        return (1, int(now), 0)
    if isinstance(now, numbers.Real):
        value = float(now)
        if not math.isfinite(value):
            raise ValueError(f"now must be finite, not {value}")
        seconds = math.floor(value)
        nanoseconds = round((value - seconds) * 1e9)  # the subtraction is exact
        if nanoseconds == 1_000_000_000:
            seconds, nanoseconds = seconds + 1, 0
        return (1, seconds, nanoseconds)
    raise TypeError("now must be an aware datetime, a numpy.datetime64, seconds since the "
                    f"epoch or None, not {type(now).__name__}")


def dst_choice(dst: str) -> int:
    try:
        return _DST[dst]
    except (KeyError, TypeError):
        raise ValueError(
            f"dst must be one of {', '.join(map(repr, _DST))}, not {dst!r}") from None


def flags(day_first: bool, strict: bool) -> int:
    return ((_morva.PARSE_DAY_FIRST if day_first else 0) |
            (_morva.PARSE_STRICT if strict else 0))


def coerce(errors: str) -> bool:
    if errors == "raise":
        return False
    if errors == "coerce":
        return True
    raise ValueError(f"errors must be 'raise' or 'coerce', not {errors!r}")


def common(zone, now, dst, day_first, strict) -> tuple:
    """The arguments of _morva.parse and _morva.parse_many after the texts."""
    return (zone_name(zone), *now_fields(now), dst_choice(dst), flags(day_first, strict))
