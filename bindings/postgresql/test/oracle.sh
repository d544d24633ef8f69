#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What morva-date gives for each case of a case file, as the table the regression tests read
# (COPY's text format, one case a line):
#   text, zone, now (seconds since 1970), dst, seconds (empty on failure), message (on success
#   empty), the explain report
# A case line is TEXT, ZONES, NOWS and DSTS separated by tabs, the last three lists separated
# by commas, or "*" for the list a line "%zones LIST", "%nows LIST" or "%dsts LIST" set; every
# combination is one case. Lines starting with '#' and empty lines are skipped.
#
# usage: oracle.sh MORVA-DATE CASE-FILE
set -euo pipefail
tool=$1 cases=$2
declare -A defaults=([zones]=UTC [nows]=0 [dsts]=compatible)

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
        # --tsv writes TEXT, a tab and the seconds, or TEXT, two tabs and the cause, with the
        # escapes COPY reads; its status is 1 for a text it refused.
        out=$("$tool" --tsv -e "--now=@$now" -z "$zone" "--dst=$dst" -- "$text") || [ $? -eq 1 ]
        shown=${out%%$'\t'*} out=${out#*$'\t'}
        seconds=${out%%$'\t'*} cause=${out#*$'\t'}
        if [ -n "$seconds" ]; then
          cause='\N'
        else
          seconds='\N' cause=${cause#"cannot parse '$shown': "}
        fi
        report=$("$tool" --explain "--now=@$now" -z "$zone" "--dst=$dst" -- "$text") ||
          [ $? -eq 1 ]
        report=${report//\\/\\\\} report=${report//$'\t'/\\t}
        report=${report//$'\n'/\\n} report=${report//$'\r'/\\r}
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$shown" "$zone" "$now" "$dst" "$seconds" \
          "$cause" "$report"
      done
    done
  done
done <"$cases"
