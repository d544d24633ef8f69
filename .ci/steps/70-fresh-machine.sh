#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A fresh machine that has only git: a minimal Debian root (mmdebstrap's minbase variant, from
# this machine's configured apt sources), a clone of this checkout in it, and the README's
# Quick start commands run inside it exactly as the README writes them, with an empty
# environment, as root. The first command must install what the build lacks; the second runs
# every test.
#
# The commands run in mount and process namespaces of their own: /proc and a private
# instance of /dev/pts exist only there and vanish with the namespaces, and so does any
# process left behind. The root is removed afterwards, and only once nothing is mounted in it.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine: needs root (mmdebstrap, chroot); not run"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/morva-fresh.XXXXXX")
root=$work/root
cleanup() {
  local mounts
  mounts=$(awk -v r="$root" 'index($5, r) == 1 { print $5 }' /proc/self/mountinfo)
  if [ -n "$mounts" ]; then
    echo "fresh-machine: still mounted, unmounting: $mounts" >&2
    umount -R -l "$root" || true
    mounts=$(awk -v r="$root" 'index($5, r) == 1 { print $5 }' /proc/self/mountinfo)
    if [ -n "$mounts" ]; then
      echo "fresh-machine: $work is left in place: $mounts still mounted" >&2
      return
    fi
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The Quick start's commands: every line of the sh blocks of that section of the README.
commands=$(awk '
  /^## / { in_section = ($0 == "## Quick start") }
  in_section && /^```sh$/ { in_block = 1; next }
  in_section && /^```$/ { in_block = 0; next }
  in_section && in_block { print }' README.md)
[ "$(wc -l <<<"$commands")" -eq 2 ] || { echo "$commands"; echo "fresh-machine: not two commands" >&2; exit 1; }
echo "fresh-machine: the README's Quick start:"
echo "$commands"

# The apt sources of this machine: the deb822 files if there are any, else the one-line ones.
sources=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[ -n "$sources" ] || sources=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
[ -n "$sources" ] || { echo "fresh-machine: no apt sources configured" >&2; exit 1; }
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")

echo "-- a minimal $suite root with git"
mmdebstrap --quiet --variant=minbase --include=git --mode=root "$suite" "$root" - <<<"$sources"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A clone, as a new user gets it: only what is committed.
git clone -q --no-hardlinks "$src" "$root/root/morva-time"
git -C "$root/root/morva-time" checkout -q "$(git rev-parse HEAD)"

echo "-- the Quick start inside it"
printf '%s\n' "$commands" >"$root/root/quick-start"
start=$SECONDS
unshare --mount --propagation private --pid --fork sh -euc '
  root=$1
  mount -t proc proc "$root/proc"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
  mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/sh -euc "cd /root/morva-time; while IFS= read -r command; do
        echo \"\$ \$command\"; sh -c \"\$command\" </dev/null; done </root/quick-start"
' sh "$root"
echo "fresh-machine: ok in $((SECONDS - start)) s"
