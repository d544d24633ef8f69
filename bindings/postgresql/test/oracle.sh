#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What morva-date gives for each case of a case file, as the table the regression tests read
# (COPY's text format, one case a line):
#   text, zone, now (seconds since 1970), dst, seconds (empty on failure), message (on success
#   empty), the explain report
# or, with --find, one line for each date that --find finds in the text, and one with empty
# fields for a text without a date:
#   text, zone, now, dst, start and end (bytes from 0, the end excluded), seconds
# A case line is TEXT, ZONES, NOWS and DSTS separated by tabs, the last three lists separated
# by commas, or "*" for the list a line "%zones LIST", "%nows LIST" or "%dsts LIST" set; every
# combination is one case. Lines starting with '#' and empty lines are skipped.
#
# usage: oracle.sh [--find] MORVA-DATE CASE-FILE
set -euo pipefail
find=0
[ "$1" = --find ] && { find=1; shift; }
tool=$1 cases=$2
declare -A defaults=([zones]=UTC [nows]=0 [dsts]=compatible)

# Text as COPY's text format writes it.
copy_escaped() {
  local value=$1
  value=${value//\\/\\\\} value=${value//$'\t'/\\t}
  value=${value//$'\n'/\\n} value=${value//$'\r'/\\r}
  printf '%s' "$value"
}

parsed_case() {
  # --tsv writes TEXT, a tab and the seconds, or TEXT, two tabs and the cause, with the
  # escapes COPY reads; its status is 1 for a text it refused.
  local out shown seconds cause report
  out=$("$tool" --tsv -e "--now=@$now" -z "$zone" "--dst=$dst" -- "$text") || [ $? -eq 1 ]
  shown=${out%%$'\t'*} out=${out#*$'\t'}
  seconds=${out%%$'\t'*} cause=${out#*$'\t'}
  if [ -n "$seconds" ]; then
    cause='\N'
  else
    seconds='\N' cause=${cause#"cannot parse '$shown': "}
  fi
  report=$("$tool" --explain "--now=@$now" -z "$zone" "--dst=$dst" -- "$text") || [ $? -eq 1 ]
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$shown" "$zone" "$now" "$dst" "$seconds" "$cause" \
    "$(copy_escaped "$report")"
}

found_case() {
  # --find writes LINE, START, END and the seconds, separated by tabs, for each date; its
  # status is 1 when it found none.
  local out line start end seconds shown
  shown=$(copy_escaped "$text")
  out=$("$tool" --find -e "--now=@$now" -z "$zone" "--dst=$dst" -- "$text") || [ $? -eq 1 ]
  if [ -z "$out" ]; then
    printf '%s\t%s\t%s\t%s\t\\N\t\\N\t\\N\n' "$shown" "$zone" "$now" "$dst"
    return
  fi
  while IFS=$'\t' read -r line start end seconds; do
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$shown" "$zone" "$now" "$dst" "$start" "$end" \
      "$seconds"
  done <<<"$out"
}

while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    '' | '#'*) continue ;;
    %*)
      read -r name list <<<"${line#%}"
      defaults[$name]=$list
      continue
      ;;
  esac
  # Split on each tab (read would merge empty fields: a tab is blank to it).
  text=${line%%$'\t'*} line=${line#*$'\t'}
  zones=${line%%$'\t'*} line=${line#*$'\t'}
  nows=${line%%$'\t'*} dsts=${line#*$'\t'}
  [ "$zones" = '*' ] && zones=${defaults[zones]}
  [ "$nows" = '*' ] && nows=${defaults[nows]}
  [ "$dsts" = '*' ] && dsts=${defaults[dsts]}
  IFS=, read -r -a zone_list <<<"$zones"
  IFS=, read -r -a now_list <<<"$nows"
  IFS=, read -r -a dst_list <<<"$dsts"
  for zone in "${zone_list[@]}"; do
    for now in "${now_list[@]}"; do
      for dst in "${dst_list[@]}"; do
        if [ $find -eq 1 ]; then
          found_case
        else
          parsed_case
        fi
      done
    done
  done
done <"$cases"
