#!/bin/sh
# SPDX-License-Identifier: MIT
# The library's folders are layers, each allowed to include only the layers below it (and the
# public header): civil time at the bottom, then the zone engine; characters and words; the
# machinery that both grammars share; the two readings side by side, neither knowing the other;
# finding dates in running text, above the modern reading; and the explaining of parses on top.
# This reads every internal #include and fails on one that runs up a layer or sideways between
# the readings, on one that names no file, and on any circle among the files.
#
# usage: check-layers.sh SRC_DIR
set -eu
src=${1:?usage: check-layers.sh SRC_DIR}
cd "$src"

# folder: the folders it may include, besides itself
allowed='
civil:
zone: civil
text: civil
grammar: civil text
compat: civil zone text grammar
modern: civil zone text grammar
find: civil zone text grammar modern
explain: civil zone text grammar compat modern find
.:
'

edges=$(find . -name '*.cc' -o -name '*.h' | sed 's|^\./||' | LC_ALL=C sort | while read -r file; do
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
    while read -r inc; do echo "$file $inc"; done
done)

status=0
while read -r file inc; do
  [ -n "$file" ] || continue
  case $inc in morva-time.h | build_record_values.h) continue ;; esac
  if [ ! -f "$inc" ]; then
    echo "layers: $file includes \"$inc\", which is not a path under src/ (write folder/name.h)"
    status=1
    continue
  fi
  from=${file%/*}
  [ "$from" != "$file" ] || from=.
  to=${inc%/*}
  [ "$to" != "$inc" ] || to=.
  [ "$from" = "$to" ] && continue
  may=$(printf '%s\n' "$allowed" | sed -n "s|^$from:||p")
  case " $may " in
    *" $to "*) ;;
    *)
      echo "layers: $file includes $inc: $from/ may include only${may:- nothing outside itself}"
      status=1
      ;;
  esac
done <<EOF
$edges
EOF

# A circle among the files, a source and its header taken as one (so that a.cc including b.h
# while b.cc includes a.h is a circle too): repeatedly drop the includes of files that include
# nothing still left.
remaining=$(printf '%s\n' "$edges" | awk '
  $2 != "morva-time.h" && $2 != "build_record_values.h" {
    a = $1; b = $2; sub(/\.(cc|h)$/, "", a); sub(/\.(cc|h)$/, "", b)
    if (a != b) print a, b
  }' | LC_ALL=C sort -u)
while :; do
  next=$(printf '%s\n' "$remaining" | awk '
    NF == 2 { edge[NR] = $0; from[NR] = $1; to[NR] = $2; has_out[$1] = 1 }
    END { for (i in edge) if (has_out[to[i]]) print edge[i] }' | LC_ALL=C sort)
  [ "$next" != "$remaining" ] || break
  remaining=$next
done
if [ -n "$remaining" ]; then
  echo "layers: these includes form a circle:"
  printf '%s\n' "$remaining" | sed 's/^/  /'
  status=1
fi
[ $status -eq 0 ] && echo "layers: every include runs down a layer, and none forms a circle"
exit $status
