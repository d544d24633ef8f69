# SPDX-License-Identifier: MIT
# The types of morva_time's public interface.
import datetime
import enum
import zoneinfo
from typing import Any, Iterable, Literal, NamedTuple, Union

import numpy
import numpy.typing
import pandas

__version__: str

Zone = Union[str, zoneinfo.ZoneInfo, datetime.timezone, datetime.tzinfo, None]
Now = Union[datetime.datetime, numpy.datetime64, int, float, None]
Dst = Literal["compatible", "earlier", "later", "reject"]
Errors = Literal["raise", "coerce"]
Texts = Union[Iterable[Union[str, bytes, None]], numpy.typing.NDArray[Any], pandas.Series,
              pandas.Index]

class ErrorKind(enum.IntEnum):
    SYNTAX = 1
    UNKNOWN_WORD = 2
    NUMBER = 3
    INVALID_DATE = 4
    RANGE = 5
    REPEATED_ITEM = 6
    UNKNOWN_ZONE = 7
    ZONE_LETTER = 8
    BYTE = 9
    AMBIGUOUS = 10
    SKIPPED_TIME = 11
    REPEATED_TIME = 12
    ARGUMENT = 13
    @property
    def description(self) -> str: ...

class ParseError(ValueError):
    kind: ErrorKind | int
    column: int
    length: int
    text: str | bytes | None
    index: int | None
    message: str
    def __init__(self, message: str, *, kind: int, column: int = ..., length: int = ...,
                 text: str | bytes | None = ..., index: int | None = ...) -> None: ...

class UnknownZoneError(ValueError):
    zone: str
    reason: str
    def __init__(self, zone: str, reason: str = ...) -> None: ...

def parse(text: str | bytes, zone: Zone = ..., now: Now = ..., dst: Dst = ...,
          day_first: bool = ..., strict: bool = ...) -> datetime.datetime: ...
def parse_many(texts: Texts, zone: Zone = ..., now: Now = ..., dst: Dst = ...,
               day_first: bool = ..., strict: bool = ...,
               errors: Errors = ...) -> numpy.typing.NDArray[numpy.datetime64]: ...
def to_datetime(series: Texts, zone: Zone = ..., now: Now = ..., dst: Dst = ...,
                day_first: bool = ..., strict: bool = ...,
                errors: Errors = ...) -> pandas.Series: ...

class Match(NamedTuple):
    start: int
    end: int
    text: str | bytes
    value: datetime.datetime

def find(text: str | bytes, zone: Zone = ..., now: Now = ..., dst: Dst = ...,
         day_first: bool = ..., strict: bool = ..., start: int = ...) -> Match | None: ...
def find_all(text: str | bytes, zone: Zone = ..., now: Now = ..., dst: Dst = ...,
             day_first: bool = ..., strict: bool = ..., start: int = ...) -> list[Match]: ...
