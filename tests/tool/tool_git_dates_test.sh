#!/bin/sh
# SPDX-License-Identifier: MIT
# Every date of this repository's history as git log writes it by default (ctime with the
# offset, "Fri Dec 25 00:52:50 2026 +0000") reads as the instant git keeps for it (%at), in a
# zone far from the offsets written. Skipped where there is no git or no history.
#
# usage: tool_git_dates_test.sh PATH-TO-MORVA-DATE SOURCE-DIR
set -u

tool=${1:?usage: tool_git_dates_test.sh PATH-TO-MORVA-DATE SOURCE-DIR}
source_dir=${2:?usage: tool_git_dates_test.sh PATH-TO-MORVA-DATE SOURCE-DIR}
TZ=UTC0
LC_ALL=C
export TZ LC_ALL

. "$(dirname "$0")/tool_test_lib.sh"

if ! command -v git >/dev/null 2>&1 ||
  ! git -C "$source_dir" log -1 --format=%at >/dev/null 2>&1; then
  echo "no git history to read: skipped"
  exit 0
fi

git -C "$source_dir" log --date=default --format='%ad' >"$scratch/dates"
git -C "$source_dir" log --format='%at' >"$scratch/want"
"$tool" -z Pacific/Kiritimati -e <"$scratch/dates" >"$scratch/back" 2>"$scratch/err" ||
  fail "git log --date=default" "$(head -n 2 "$scratch/err")"
cmp -s "$scratch/want" "$scratch/back" ||
  fail "git log --date=default" "first difference (date, want, read): $(paste -d '|' \
    "$scratch/dates" "$scratch/want" "$scratch/back" | awk -F'|' '$2 != $3' | head -n 1)"

finish "git dates"
