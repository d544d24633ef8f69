"""Read dates as people and programs write them, one at a time or millions at once.

morva_time reads ISO 8601, RFC 3339, mail dates (RFC 5322), log timestamps, @epoch seconds
and phrases such as "3 weeks ago", "next mon 9am" or "last day of next month", through the C
library libmorva-time, which this package carries inside its extension module.

    >>> import morva_time
    >>> morva_time.parse("2024-03-10 14:22:01.5 Europe/Paris")
    datetime.datetime(2024, 3, 10, 14, 22, 1, 500000, tzinfo=zoneinfo.ZoneInfo(key='Europe/Paris'))
    >>> morva_time.parse("tomorrow 9am", zone="Asia/Tokyo", now=1700000000)
    datetime.datetime(2023, 11, 16, 9, 0, tzinfo=zoneinfo.ZoneInfo(key='Asia/Tokyo'))
    >>> morva_time.parse_many(["2024-01-01T00:00:00Z", "feb 30"], errors="coerce")
    array(['2024-01-01T00:00:00.000000000', 'NaT'], dtype='datetime64[ns]')

Functions:
    parse(text, ...)         one text -> an aware datetime.datetime
    parse_many(texts, ...)   many texts -> numpy datetime64[ns] (UTC), the GIL released
    to_datetime(series, ...) a pandas Series of texts -> a Series of datetime64[ns, zone]
    find(text, ...)          the first date inside a longer text -> a Match, or None
    find_all(text, ...)      every date inside a longer text -> a list of Match

Every call takes the same options:
    zone       the zone that texts naming none are read in: a name of the zone database
               ("Europe/Paris"), "UTC", a fixed offset ("+05:30"), "local", a
               zoneinfo.ZoneInfo, a datetime.timezone of whole minutes, a pytz zone; None (the
               default) is the process's local zone, as TZ names it. A name that names no zone
               raises UnknownZoneError: it is never read as the local zone.
    now        the current time that "tomorrow" or "3 weeks ago" count from: an aware
               datetime, a numpy.datetime64 (UTC), or seconds since the epoch (int or float);
               None reads the clock (once per call of parse_many). A naive datetime is
               refused (ValueError): it could mean local time or UTC.
    dst        a wall time that a change of the clock skips or repeats: "compatible" (the
               default: past a gap by its length, the earlier of a repeat), "earlier",
               "later", or "reject" (ParseError SKIPPED_TIME or REPEATED_TIME).
    day_first  read 10/11/12 as 10 November 2012.
    strict     refuse every reading that would warn (ParseError AMBIGUOUS), such as an
               abbreviation that names several zones.

Faults: ParseError (a ValueError) with .kind (an ErrorKind), .column, .length, .text, .index
and the library's .message; UnknownZoneError (a ValueError) for a zone argument that names no
zone.
"""

from __future__ import annotations

import datetime as _datetime
import sys as _sys
import typing as _typing

from . import _morva
from ._arguments import coerce as _coerce
from ._arguments import common as _common
from ._arguments import zone_name as _zone_name
from ._errors import ErrorKind, ParseError, UnknownZoneError
from ._results import aware_datetime as _aware_datetime
from ._results import pandas_zone as _pandas_zone

__all__ = ["parse", "parse_many", "to_datetime", "find", "find_all", "Match", "ParseError",
           "ErrorKind", "UnknownZoneError"]
__version__ = "1.2.0"


def _is_missing(value: object) -> bool:
    """Whether an item that is neither str nor bytes is a missing value: pandas.NA, NaT (of
    pandas or numpy), a NaN of any type."""
    pandas = _sys.modules.get("pandas")
    if pandas is not None and value is pandas.NA:  # NA != NA is NA, which is no bool
        return True
    try:
        return bool(value != value)
    except (TypeError, ValueError):
        return False


_morva._register(ParseError, UnknownZoneError, _is_missing)


def parse(text: str | bytes, zone=None, now=None, dst: str = "compatible",
          day_first: bool = False, strict: bool = False) -> _datetime.datetime:
    """Read one date expression; return it as an aware datetime.datetime.

    The datetime is in the zone the result is in: zoneinfo.ZoneInfo(name) when that is a
    named zone (the zone the text names, or the `zone` it was read in), else a fixed
    datetime.timezone (a text's own offset, "+05:30"). The instant's nanoseconds are truncated
    to the microseconds that a datetime holds (…01.123456789 becomes …01.123456).

        >>> parse("2021-02-25T10:30:00+05:30")
        datetime.datetime(2021, 2, 25, 10, 30, tzinfo=datetime.timezone(datetime.timedelta(seconds=19800)))
        >>> parse("next friday 5pm", zone="America/New_York", now=1614272400)
        datetime.datetime(2021, 2, 26, 17, 0, tzinfo=zoneinfo.ZoneInfo(key='America/New_York'))

    `text` is a str (read as its UTF-8 bytes) or bytes. See the package's help for zone, now,
    dst, day_first and strict. Raises ParseError when the text does not parse,
    UnknownZoneError for a zone that names none.
    """
    if (now is None and dst == "compatible" and day_first is False and strict is False and
            (zone is None or type(zone) is str)):
        # The common call, whose arguments need no reading: a third of its time otherwise.
        result = _morva.parse(text, zone, 0, 0, 0, _morva.DST_COMPATIBLE, 0)
    else:
        result = _morva.parse(text, *_common(zone, now, dst, day_first, strict))
    return _aware_datetime(*result)


def _texts_and_shape(texts):
    """The texts as the extension reads them (a list or tuple, or a contiguous one-dimensional
    numpy array of 'U', 'S' or 'O' in native byte order) and the shape of the result."""
    import numpy

    if isinstance(texts, (str, bytes)):
        raise TypeError("parse_many takes many texts (a list, an array, a Series); "
                        "for one text use parse")
    if isinstance(texts, (list, tuple)):
        return texts, (len(texts),)
    if not isinstance(texts, numpy.ndarray) and hasattr(texts, "to_numpy"):  # pandas
        texts = texts.to_numpy()
    if isinstance(texts, numpy.ndarray):
        if texts.dtype.kind not in "USO":
            raise TypeError(f"parse_many reads texts, not an array of {texts.dtype}")
        flat = numpy.ascontiguousarray(texts.reshape(-1))
        if not flat.dtype.isnative:
            flat = flat.astype(flat.dtype.newbyteorder("="))
        return flat, texts.shape
    items = list(texts)
    return items, (len(items),)


def parse_many(texts, zone=None, now=None, dst: str = "compatible", day_first: bool = False,
               strict: bool = False, errors: str = "raise"):
    """Read many texts; return a numpy.ndarray of datetime64[ns], in UTC.

        >>> parse_many(["2024-03-10T14:22:01.123456789+01:00", "3 weeks ago"], now=1700000000)
        array(['2024-03-10T13:22:01.123456789', '2023-10-24T22:13:20.000000000'],
              dtype='datetime64[ns]')

    `texts` is a list, a tuple, any iterable of str or bytes, a numpy array of str ('U'),
    bytes ('S') or objects, or a pandas Series or Index; an array keeps its shape. Every text
    is read as parse reads it, with one `now` for all of them (the clock is read once when now
    is None), and the GIL is released while the library parses.

    errors="raise" (the default) raises ParseError for the first text that fails, with its
    .index (0-based position) and .text; errors="coerce" gives NaT for it. An instant that
    datetime64[ns] cannot hold (before 1677-09-21 00:12:43 or after 2262-04-11 23:47:16 UTC)
    is a failure of kind ErrorKind.RANGE: it never wraps. Missing values (None, NaN, pandas.NA,
    NaT) give NaT under either choice, as pandas.to_datetime does; an empty text is a text and
    fails. An item of any other type raises TypeError.
    """
    import numpy

    source, shape = _texts_and_shape(texts)
    values = numpy.empty(len(source), dtype="datetime64[ns]")
    _morva.parse_many(source, values.view(numpy.int64),
                      *_common(zone, now, dst, day_first, strict), _coerce(errors))
    return values.reshape(shape)


def to_datetime(series, zone=None, now=None, dst: str = "compatible", day_first: bool = False,
                strict: bool = False, errors: str = "raise"):
    """Read a pandas Series of texts; return a Series of datetime64[ns, zone].

        >>> import pandas as pd
        >>> to_datetime(pd.Series(["2024-03-10 14:22", "tomorrow noon"], index=["a", "b"]),
        ...             zone="Europe/Paris", now=1700000000)
        a   2024-03-10 14:22:00+01:00
        b   2023-11-15 12:00:00+01:00
        dtype: datetime64[ns, Europe/Paris]

    The texts are read as parse_many reads them (the same options, errors and NaT); the index
    and name are kept. The Series' zone is `zone`: its name, or for a fixed offset that
    offset; with zone None (the process's local zone) the local zone's name when it is a zone
    of the zone database, else UTC. A text that names its own zone ("... America/New_York")
    gives its instant, shown in the Series' zone. Anything else parse_many takes (a list, an
    array) gives a Series with a default index.
    """
    import pandas

    values = parse_many(series, zone, now, dst, day_first, strict, errors)
    index = series.index if isinstance(series, pandas.Series) else None
    name = series.name if isinstance(series, pandas.Series) else None
    label = _morva.zone_label(_zone_name(zone))
    local = zone is None or zone == "local"
    utc = pandas.Series(values.reshape(-1), index=index, name=name, copy=False)
    return utc.dt.tz_localize("UTC").dt.tz_convert(_pandas_zone(label, local))


class Match(_typing.NamedTuple):
    """A date found inside a text: text[start:end] reads as value.

    start and end index the text as given: characters of a str, bytes of bytes.
    """

    start: int
    end: int
    text: _typing.Union[str, bytes]
    value: _datetime.datetime


def _byte_offset(text, start: int) -> int:
    if start < 0:
        raise ValueError(f"start must be 0 or more, not {start}")
    if isinstance(text, str) and not text.isascii():
        return len(text[:start].encode("utf-8", "surrogatepass"))
    return start


def _matches(text, found) -> list:
    """Match records of the extension's spans, which count bytes of the text's UTF-8."""
    if isinstance(text, str) and not text.isascii():
        encoded = text.encode("utf-8", "surrogatepass")
        characters = {}
        done_bytes = done_characters = 0
        for offset in sorted({o for f in found for o in f[:2]}):  # one pass over the text
            done_characters += len(encoded[done_bytes:offset].decode("utf-8", "surrogatepass"))
            done_bytes = offset
            characters[offset] = done_characters
        found = [(characters[b], characters[e], *rest) for b, e, *rest in found]
    return [Match(b, e, text[b:e], _aware_datetime(s, ns, off, label))
            for b, e, s, ns, off, label in found]


def find(text: str | bytes, zone=None, now=None, dst: str = "compatible",
         day_first: bool = False, strict: bool = False, start: int = 0):
    """The first date expression inside a longer text at or after `start`: a Match, or None.

        >>> find("Can we meet tomorrow at 10am? I am away on Friday.", zone="Europe/Paris",
        ...      now=1700000000)
        Match(start=12, end=28, text='tomorrow at 10am', value=datetime.datetime(2023, 11, 15, 10, 0, tzinfo=zoneinfo.ZoneInfo(key='Europe/Paris')))

    A date's span is the longest run of the text that reads as one expression, as the library's
    morva_find takes it: words that are dates only in some uses ("May I", "march on", "it took
    3 days", "404") are taken only where the words around them make them one, and no span
    crosses a line end, a control character or a character outside ASCII. The value is what
    parse gives for the span alone, with the same options.
    """
    found = _morva.find(text, _byte_offset(text, start), False,
                        *_common(zone, now, dst, day_first, strict))
    return _matches(text, found)[0] if found else None


def find_all(text: str | bytes, zone=None, now=None, dst: str = "compatible",
             day_first: bool = False, strict: bool = False, start: int = 0) -> list:
    """Every date expression inside a longer text at or after `start`, as find finds each:
    a list of Match, in the order of the text, sharing one `now` (the clock is read once when
    now is None).

        >>> [m.text for m in find_all("Shipped 2024-03-10 14:22 UTC; due by Fri. Call me in 3 "
        ...                           "days.", now=1700000000)]
        ['2024-03-10 14:22 UTC', 'Fri', 'in 3 days']
    """
    found = _morva.find(text, _byte_offset(text, start), True,
                        *_common(zone, now, dst, day_first, strict))
    return _matches(text, found)
