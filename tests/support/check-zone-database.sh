#!/bin/sh
# SPDX-License-Identifier: MIT
# The tests read zones of the zone database (America/New_York, Europe/Dublin,
# Australia/Lord_Howe, ...) as files, as the library does. Without it they would fail one by one
# with messages about zones; this test runs first and says what is missing, and ctest runs none
# of the tests that need it.
dir=${TZDIR:-/usr/share/zoneinfo}
missing=""
for zone in UTC America/New_York Europe/Dublin Australia/Lord_Howe Africa/Casablanca; do
  [ -f "$dir/$zone" ] || missing="$missing $zone"
done
if [ -n "$missing" ]; then
  echo "the zone database is missing or incomplete in $dir (no file for:$missing)."
  echo "Install it (Debian and Ubuntu: apt-get install tzdata; it is in .ci/packages-quick-start,"
  echo "which ./install-build-deps.sh installs), or point TZDIR at one. The tests that read"
  echo "zones are not run without it."
  exit 1
fi
echo "zone database: $dir"
