#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hardening-check (devscripts) on built ELF files: stack protector, _FORTIFY_SOURCE, PIE for
# programs, full RELRO and BIND_NOW, and control-flow protection where it can be had. The
# compiler marks every object it builds for control-flow protection (-fcf-protection), but the
# linker marks the whole file only when every object in it is marked, the C library's start-up
# files included; where those lack the mark (Debian 12's glibc), no program can have it, and
# only that check is left out.
# usage: check-hardening.sh ELF...
set -euo pipefail
command -v hardening-check >/dev/null || { echo "hardening-check not found (devscripts)" >&2; exit 2; }
skip=()
startup=$(${CC:-cc} -print-file-name=crti.o)
if ! grep -q 'IBT' <<<"$(readelf -n "$startup" 2>/dev/null)"; then
  echo "check-hardening: $startup has no control-flow protection mark; not required"
  skip+=(--nocfprotection)
fi
hardening-check "${skip[@]}" "$@"
