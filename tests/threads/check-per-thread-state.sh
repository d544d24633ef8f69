#!/bin/sh
# SPDX-License-Identifier: MIT
# Every writable variable of the library is per thread: the objects may hold thread-local data
# (.tdata, .tbss) but no process-wide writable data (.data, .bss), apart from the two build
# identification records, which are exported for outside readers and never written by the
# library. A new `static` or global variable fails here, before any race can show. Nor may the
# objects call a C library function that returns its result in storage shared by all threads
# (localtime, gmtime, ctime, asctime, strtok and the like): only the reentrant forms are used;
# nor read or change the environment, since the library has no settings of its own. The one
# exception reads TZ, read-only, as tzset() itself does: each thread takes its local zone again
# when TZ changes (and reads TZDIR then, as glibc does); the zone of a result names
# the process's zone by reading TZ and TZDIR the same way, and the list of the zone database's
# names is read from TZDIR.
# usage: check-per-thread-state.sh OBJECT...
set -eu
# The build records; the registry of named zones: zones that programs and texts name are shared
# read-only by every thread, published through one atomic head under one mutex (which also
# guards the loads in progress and the names that failed, in a table of fixed size); the local
# zones loaded for TZ values, shared read-only by the threads that hold them, whose list and
# counts only one mutex guards (the common path reads the thread's own pointer to its zone); the
# names of the zone database for suggestions, written once under a once flag (std::call_once)
# and only read after it.
allowed='^(sw_version|morva_fc97fc89_libmorva_time_sw_version)$'
found=$(for o in "$@"; do
  objdump -t "$o" | awk -v o="$(basename "$o")" \
    '$0 ~ / O \.(data|bss)/ && $0 !~ /\.data\.rel\.ro/ { print o ": " $NF }'
done | grep -Ev ": ${allowed#^}" |
  grep -Ev '^zone_registry\.cc\.o: .*registry_(head|mutex|state|loaded)' |
  grep -Ev '^local_zone\.cc\.o: .*local_zone_cacheE$' |
  grep -Ev '^zone_names\.cc\.o: .*_14listE$|^zone_names\.cc\.o: .*_19list_readE$' || true)
# A variable of the C++ runtime's kind (a function-local static's guard) shows the same way.
if [ -n "$found" ]; then
  echo "process-wide writable variables in the library:"
  echo "$found" | c++filt
  exit 1
fi
shared='^(localtime|gmtime|ctime|asctime|strtok|strerror|getenv|setenv|putenv|setlocale|rand|srand|tmpnam|getpwnam|getpwuid|gethostbyname|readdir|getlogin|ttyname)$'
calls=$(for o in "$@"; do
  nm -u "$o" | awk -v o="$(basename "$o")" '{ print o ": " $NF }'
done | awk -v re="$shared" '{ name = $2; sub(/@.*/, "", name); if (name ~ re) print }' |
  grep -Fxv -e 'local_zone.cc.o: getenv' -e 'zone_registry.cc.o: getenv' -e 'tz_resolution.cc.o: getenv' \
    -e 'result_zone.cc.o: getenv' -e 'zone_names.cc.o: getenv' || true)
if [ -n "$calls" ]; then
  echo "calls of C library functions with process-wide results or state:"
  echo "$calls"
  exit 1
fi
count=0
for o in "$@"; do
  # The whole table is read before it is searched, so that no reader stops the writer early.
  table=$(objdump -t "$o")
  case $table in *.tdata* | *.tbss*) count=$((count + 1)) ;; esac
done
# The parse state lives in thread-local storage; if no object has any, the objects given are
# not the library's.
if [ "$count" -eq 0 ]; then
  echo "no thread-local data found: wrong objects?"
  exit 1
fi
echo "all writable state of the library is per thread"
