#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares the dynamic symbol table of the built shared library with the committed list of
# exports, and its SONAME with the expected one. Any symbol that is missing, extra, of another
# type, size, binding or version, or not the default version of its name, fails the check: each
# of those breaks programs linked against an earlier build of libmorva-time.so.1.
#
# usage: check-exports.sh LIBRARY EXPORTS-LIST SONAME
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 LIBRARY EXPORTS-LIST SONAME" >&2
  exit 2
fi
lib=$1 list=$2 soname=$3
command -v readelf >/dev/null || { echo "check-exports: readelf not found (binutils)" >&2; exit 2; }
[ -r "$lib" ] || { echo "check-exports: cannot read $lib" >&2; exit 2; }
[ -r "$list" ] || { echo "check-exports: cannot read $list" >&2; exit 2; }

status=0

actual_soname=$(readelf -d -W "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
if [ "$actual_soname" != "$soname" ]; then
  echo "SONAME is '${actual_soname}', expected '${soname}'"
  status=1
fi

# Expected: "name type version size", sorted; comments and blank lines dropped.
expected=$(awk '!/^[[:space:]]*(#|$)/ {
    if (NF != 4) { printf "malformed line %d: %s\n", NR, $0 > "/dev/stderr"; exit 3 }
    print $1, $2, $3, $4 }' "$list" | LC_ALL=C sort)

# Actual: every symbol that the library defines, in the same form. A function's size is left
# out ("-"), since it changes with the code and no caller depends on it. The symbol that names
# a version node (ABS, no version of its own) stands for the node itself and is kept: a node
# in the version script that the list does not know is an extra.
actual=$(readelf --dyn-syms -W "$lib" | awk '
  $1 ~ /^[0-9]+:$/ && $7 != "UND" {
    type = $4; bind = $5; vis = $6; name = $8; size = $3; version = "(none)"
    if (name ~ /@@/)     { split(name, p, "@@"); name = p[1]; version = p[2] }
    else if (name ~ /@/) { split(name, p, "@");  name = p[1]; version = p[2] "(not-default)" }
    if ($7 == "ABS" && version == "(none)") { print "version-node", name; next }
    if (bind != "GLOBAL") type = type "/" bind
    if (vis != "DEFAULT") type = type "/" vis
    if (type == "FUNC") size = "-"
    print name, type, version, size
  }' | grep -v '^version-node ' | LC_ALL=C sort || true)

# Version nodes that the library defines must be exactly those the list uses.
expected_nodes=$(awk '!/^[[:space:]]*(#|$)/ { print $3 }' "$list" | LC_ALL=C sort -u)
actual_nodes=$(readelf --dyn-syms -W "$lib" |
  awk '$1 ~ /^[0-9]+:$/ && $7 == "ABS" && $8 !~ /@/ { print $8 }' | LC_ALL=C sort -u)

report() {  # title, lines
  [ -n "$2" ] || return 0
  echo "$1:"
  printf '%s\n' "$2" | sed 's/^/  /'
  status=1
}
missing=$(LC_ALL=C comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed '/^$/d')
extra=$(LC_ALL=C comm -13 <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed '/^$/d')
missing_nodes=$(LC_ALL=C comm -23 <(printf '%s\n' "$expected_nodes") <(printf '%s\n' "$actual_nodes") | sed '/^$/d')
extra_nodes=$(LC_ALL=C comm -13 <(printf '%s\n' "$expected_nodes") <(printf '%s\n' "$actual_nodes") | sed '/^$/d')
report "listed in $(basename "$list") but not exported as listed (name type version size)" "$missing"
report "exported but not listed (name type version size)" "$extra"
report "version nodes used by the list but not defined" "$missing_nodes"
report "version nodes defined but not used by the list" "$extra_nodes"

if [ $status -eq 0 ]; then
  echo "$(basename "$lib"): $(printf '%s\n' "$expected" | wc -l) exports match $(basename "$list"); SONAME ${soname}"
fi
exit $status
