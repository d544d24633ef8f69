#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes abbreviation_offsets.h: every zone abbreviation of the zone database with each offset
# it has had, and the offsets with seconds cut to minutes with the last instant each was in
# force, read from the TZif files of the system's zone database. Run it by hand when the
# zone database moves on (python3 make_abbreviation_offsets.py > abbreviation_offsets.h); the
# build never runs it. LMT (a different offset in every zone) and numeric abbreviations
# ("+03", which say their offset themselves) are left out.
import os
import struct
import sys
import zoneinfo

ROOT = "/usr/share/zoneinfo"


def timeline_of(path):
    """The types in force, as (offset, from, to) with to None for ever, from the 64-bit data."""
    data = open(path, "rb").read()
    if data[:4] != b"TZif" or data[4] < 0x32:
        return []

    def header(at):
        return struct.unpack(">6l", data[at + 20:at + 44])

    isut, isstd, leaps, times, types, chars = header(0)
    at = 44 + times * 5 + types * 6 + chars + leaps * 8 + isstd + isut
    isut, isstd, leaps, times, types, chars = header(at)
    at += 44
    instants = struct.unpack(">%dq" % times, data[at:at + times * 8])
    indexes = data[at + times * 8:at + times * 9]
    at += times * 9
    offsets = [struct.unpack(">l", data[at + i * 6:at + i * 6 + 4])[0] for i in range(types)]
    out = []
    # Before the first transition glibc uses the first type that is not daylight time; the
    # zone database puts its local mean time first.
    first = offsets[0] if offsets else 0
    out.append((first, None, instants[0] if instants else None))
    for i, t in enumerate(instants):
        out.append((offsets[indexes[i]], t, instants[i + 1] if i + 1 < len(instants) else None))
    return out


def types_of(path):
    data = open(path, "rb").read()
    if data[:4] != b"TZif":
        return []

    def header(at):
        return struct.unpack(">6l", data[at + 20:at + 44])

    isut, isstd, leaps, times, types, chars = header(0)
    at = 44
    if data[4] >= 0x32:  # version 2 and later: skip the 32-bit data, read the 64-bit data
        at += times * 5 + types * 6 + chars + leaps * 8 + isstd + isut
        isut, isstd, leaps, times, types, chars = header(at)
        at += 44 + times * 9
    else:
        at += times * 5
    names = data[at + types * 6:at + types * 6 + chars]
    out = []
    for i in range(types):
        offset, _, index = struct.unpack(">lBB", data[at + i * 6:at + i * 6 + 6])
        out.append((names[index:names.index(b"\0", index)].decode(), offset))
    return out


def main():
    pairs = set()
    for name in sorted(zoneinfo.available_timezones()):
        path = os.path.join(ROOT, name)
        if not os.path.isfile(path):
            continue
        for abbreviation, offset in types_of(path):
            if abbreviation == "LMT" or abbreviation[0] in "+-":
                continue
            pairs.add((abbreviation.lower(), offset))
    # Offsets with seconds, cut to their minutes as JavaScript and strftime's %z write them: the
    # last instant at which any zone was at an offset that cuts to each value.
    cut = {}
    for name in sorted(zoneinfo.available_timezones()):
        path = os.path.join(ROOT, name)
        if not os.path.isfile(path):
            continue
        for offset, _, to in timeline_of(path):
            if offset % 60 == 0:
                continue
            value = int(offset / 60) * 60
            end = to if to is not None else 2**62
            cut[value] = max(cut.get(value, -2**62), end)
    version = open(os.path.join(ROOT, "tzdata.zi")).readline().split()[-1]
    w = sys.stdout.write
    w("// SPDX-License-Identifier: MIT\n")
    w("// Every zone abbreviation of the zone database (%s) with each offset it has had, in\n"
      % version)
    w("// seconds east of UTC: written by make_abbreviation_offsets.py, not by hand. LMT and the\n")
    w("// numeric abbreviations are not in it.\n")
    w("#ifndef MORVA_TIME_ABBREVIATION_OFFSETS_H\n#define MORVA_TIME_ABBREVIATION_OFFSETS_H\n\n")
    w("#include <cstdint>\n\nnamespace morva::detail {\n\n")
    w("struct AbbreviationOffset {\n  const char* name;  // lower case\n  int32_t offset;\n};\n\n")
    w("inline constexpr AbbreviationOffset kAbbreviationOffsets[] = {\n")
    for abbreviation, offset in sorted(pairs):
        w('    {"%s", %d},\n' % (abbreviation, offset))
    w("};\n\n")
    w("// Offsets of whole minutes that an offset with seconds of the zone database cuts to (as\n")
    w("// JavaScript and strftime's %z write a local mean time's), each with the first instant after\n")
    w("// the last time any zone was at such an offset: before it, that offset written in minutes\n")
    w("// may be one cut short.\n")
    w("struct CutOffset {\n  int32_t offset;  // seconds east, whole minutes\n  int64_t until;\n};\n\n")
    w("inline constexpr CutOffset kCutOffsets[] = {\n")
    for value in sorted(cut):
        w("    {%d, %d},\n" % (value, cut[value]))
    w("};\n\n}  // namespace morva::detail\n\n#endif  // MORVA_TIME_ABBREVIATION_OFFSETS_H\n")


main()
