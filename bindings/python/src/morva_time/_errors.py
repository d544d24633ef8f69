"""The faults that morva_time raises: ParseError with its ErrorKind, and UnknownZoneError."""

from __future__ import annotations

import enum

from . import _morva

__all__ = ["ErrorKind", "ParseError", "UnknownZoneError"]


class ErrorKind(enum.IntEnum):
    """The kind of fault of a text that does not parse (the library's enum morva_error).

    Each member equals the library's number; ``kind.description`` is the library's short
    description of it.

    SYNTAX          a token that no form takes where it stands
    UNKNOWN_WORD    a word outside the vocabulary ("tomorow")
    NUMBER          a number too large, or a fraction of more than 9 digits
    INVALID_DATE    no such date or clock time (February 30, 10:61)
    RANGE           outside the years 0001 to 9999; from parse_many and to_datetime also an
                    instant that datetime64[ns] cannot hold (before 1677-09-21 00:12:43 or
                    after 2262-04-11 23:47:16 UTC)
    REPEATED_ITEM   two dates, two clock times, two zones or two weekdays
    UNKNOWN_ZONE    a zone name in the text that names no zone
    ZONE_LETTER     a one-letter zone other than Z
    BYTE            a byte that the language does not know (a control, a NUL, non-ASCII)
    AMBIGUOUS       with strict=True: a reading that would warn
    SKIPPED_TIME    with dst="reject": a wall time that a change of the clock skips
    REPEATED_TIME   with dst="reject": a wall time that a change of the clock repeats
    ARGUMENT        options that the library cannot read
    """

    SYNTAX = _morva.ERROR_SYNTAX
    UNKNOWN_WORD = _morva.ERROR_UNKNOWN_WORD
    NUMBER = _morva.ERROR_NUMBER
    INVALID_DATE = _morva.ERROR_INVALID_DATE
    RANGE = _morva.ERROR_RANGE
    REPEATED_ITEM = _morva.ERROR_REPEATED_ITEM
    UNKNOWN_ZONE = _morva.ERROR_UNKNOWN_ZONE
    ZONE_LETTER = _morva.ERROR_ZONE_LETTER
    BYTE = _morva.ERROR_BYTE
    AMBIGUOUS = _morva.ERROR_AMBIGUOUS
    SKIPPED_TIME = _morva.ERROR_SKIPPED_TIME
    REPEATED_TIME = _morva.ERROR_REPEATED_TIME
    ARGUMENT = _morva.ERROR_ARGUMENT

    @property
    def description(self) -> str:
        """The library's short description of this kind of fault."""
        return _morva.error_text(int(self))


def _kind(number: int) -> ErrorKind | int:
    try:
        return ErrorKind(number)
    except ValueError:  # a kind newer than this package: kept as the library's number
        return number


def _shown(text: object) -> str:
    shown = repr(text)
    return shown if len(shown) <= 80 else shown[:76] + "...'"


def _restore(cls, message, kind, column, length, text, index):
    return cls(message, kind=kind, column=column, length=length, text=text, index=index)


class ParseError(ValueError):
    """A text that does not parse, or whose instant the result cannot hold.

    Attributes:
        kind: the ErrorKind of the fault.
        column: the 1-based byte column in the text's UTF-8 where the fault lies (for ASCII
            texts, the character's place); 0 when the fault has no place in the text.
        length: the fault's length in bytes (0 with column 0).
        text: the text as it was given (str, or bytes for bytes input).
        index: for parse_many and to_datetime, the position (0-based, counted as the input
            is iterated, not an index label) of the first text that failed; None for parse.
        message: the library's message: what is wrong and where, with a suggestion
            where it has one ("unknown word 'tomorow' at column 1; did you mean 'tomorrow'?").

    str(error) is "cannot parse 'TEXT': MESSAGE" ("cannot parse text 3 'TEXT': ..." from a
    batch).
    """

    kind: ErrorKind | int
    column: int
    length: int
    text: str | bytes | None
    index: int | None
    message: str

    def __init__(self, message: str, *, kind: int, column: int = 0, length: int = 0,
                 text: str | bytes | None = None, index: int | None = None) -> None:
        self.kind = _kind(kind)
        self.column = column
        self.length = length
        self.text = text
        self.index = index
        self.message = message
        place = "" if index is None else f"text {index} "
        super().__init__(f"cannot parse {place}{_shown(text)}: {message}")

    def __reduce__(self):
        # Dask and multiprocessing send exceptions between processes by pickling them.
        return (_restore, (type(self), self.message, int(self.kind), self.column, self.length,
                           self.text, self.index))


class UnknownZoneError(ValueError):
    """A zone argument that names no zone, or whose zone file cannot be used.

    Raised whatever ``errors`` says: a misspelt zone is a fault of the call, never read as the
    local zone and never turned into NaT. ``zone`` is the name as given, ``reason`` the
    library's account of it ("no zone named 'Europe/Pariss' in the zone database; did you mean
    'Europe/Paris'?", "the zone file of 'X' cannot be used: malformed TZif data"), or "".
    """

    zone: str
    reason: str

    def __init__(self, zone: str, reason: str = "") -> None:
        self.zone = zone
        self.reason = reason
        super().__init__(
            reason or f"unknown zone {zone!r}: give a name of the zone database such as "
            "'Europe/Paris', 'UTC', an offset such as '+05:30', or 'local'")

    def __reduce__(self):
        return (type(self), (self.zone, self.reason))


for _class in (ErrorKind, ParseError, UnknownZoneError):
    _class.__module__ = "morva_time"
