#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Turkish locale for the character-class tests: its upper-case 'I' does not lower to 'i', so
# they can show that a parse follows the caller's locale. Without it those checks are skipped.
set -euo pipefail
if ! grep -qi '^tr_TR\.iso88599$' <<<"$(locale -a 2>/dev/null)"; then
  localedef -i tr_TR -f ISO-8859-9 tr_TR.ISO-8859-9 || echo "tr_TR.ISO-8859-9 could not be made"
fi
