#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packaging: a Release build installed into a staging prefix must serve a C program built with
# pkg-config and a C++ program built with find_package(MorvaTime 1); the Debian packages must
# hold every file where a Debian user looks for it, install, work from PATH and remove cleanly.
# Consumers are never built against the build tree.
#
# The packages are installed into the real system with dpkg -i: only that shows the ldconfig
# call, the dependencies and man's search path at work. CI machines are throwaway, and the
# step refuses to run where the packages are already installed and purges them again on any
# exit, so a developer's machine is left as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
[ "$jobs" -gt 4 ] && jobs=4

work=$(mktemp -d "${TMPDIR:-/tmp}/morva-packaging.XXXXXX")
build=$work/build stage=$work/stage
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then
    dpkg -P libmorva-time-dev libmorva-time1 >/dev/null || echo "packaging: dpkg -P failed" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "packaging: $*" >&2; exit 1; }
section() { echo "-- $*"; }

for p in libmorva-time1 libmorva-time-dev; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    fail "$p is already installed on this machine; remove it first (dpkg -r $p)"
  fi
done

section "Release build, prefix /usr"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVA_TIME_BUILD_TESTS=OFF -DMORVA_TIME_WERROR=ON >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure failed"; }
cmake --build "$build" -j "$jobs" >"$work/build.log" || { cat "$work/build.log"; fail "build failed"; }

section "manual pages render without warnings and name this version"
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for page in doc/morva-date.1 doc/morva-time.3; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  grep -q "^\.TH .* \"morva-time ${project_version}\"" "$page" ||
    fail "$page: its .TH line does not name morva-time ${project_version}"
done

section "install into a staging prefix"
cmake --install "$build" --prefix "$stage" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for f in bin/morva-date include/morva-time.h "$libdir/libmorva-time.so" "$libdir/libmorva-time.so.1" \
  "$libdir/pkgconfig/morva-time.pc" "$libdir/cmake/MorvaTime/MorvaTimeConfig.cmake" \
  "$libdir/cmake/MorvaTime/MorvaTimeConfigVersion.cmake" share/man/man1/morva-date.1.gz \
  share/man/man3/morva-time.3.gz; do
  [ -e "$stage/$f" ] || fail "not installed: $f"
done
[ "$(readlink "$stage/$libdir/libmorva-time.so")" = libmorva-time.so.1 ] ||
  fail "libmorva-time.so does not point at the SONAME link"

section "the installed Release library exports exactly the listed symbols"
bash tests/abi/check-exports.sh "$stage/$libdir/libmorva-time.so.1" lib/libmorva-time/exports.txt \
  libmorva-time.so.1

section "C consumer through pkg-config"
export PKG_CONFIG_PATH=$stage/$libdir/pkgconfig
pkg-config --exists --print-errors 'morva-time >= 1' || fail "pkg-config does not find morva-time"
cflags=$(pkg-config --cflags morva-time) libs=$(pkg-config --libs morva-time)
case "$cflags $libs" in *"$build"* | *"$src"*) fail "pkg-config points into the build or source tree" ;; esac
# shellcheck disable=SC2086  # the flags are words
cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$work/c-consumer" tests/consumers/c/consumer.c \
  $cflags $libs
LD_LIBRARY_PATH=$stage/$libdir ldd "$work/c-consumer" | grep -q "$stage/$libdir/libmorva-time.so.1" ||
  fail "the C consumer does not load the staged library"
LD_LIBRARY_PATH=$stage/$libdir "$work/c-consumer"

section "C++ consumer through find_package(MorvaTime 1)"
cmake -S tests/consumers/cmake -B "$work/cmake-consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  >"$work/consumer-configure.log" || { cat "$work/consumer-configure.log"; fail "consumer configure failed"; }
grep -q "MorvaTime 1\.[0-9.]* from $stage/$libdir/cmake/MorvaTime" "$work/consumer-configure.log" ||
  { cat "$work/consumer-configure.log"; fail "find_package did not take the staged package"; }
cmake --build "$work/cmake-consumer" >/dev/null
"$work/cmake-consumer/consumer"

section "find_package(MorvaTime 2) is refused"
if cmake -S tests/consumers/cmake -B "$work/cmake-consumer-2" -G Ninja -DMORVA_TIME_WANTED=2 \
  -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  >"$work/consumer-2.log" 2>&1; then
  fail "find_package(MorvaTime 2) accepted version 1"
fi
grep -q 'compatible with requested version "2"' "$work/consumer-2.log" &&
  grep -q 'MorvaTimeConfig.cmake, version: 1\.' "$work/consumer-2.log" ||
  { cat "$work/consumer-2.log"; fail "find_package(MorvaTime 2) failed for another reason"; }

section "Debian packages"
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(dpkg-deb -f "$build"/libmorva-time1_*.deb Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
runtime=$build/libmorva-time1_${version}_${arch}.deb
dev=$build/libmorva-time-dev_${version}_${arch}.deb
[ -f "$runtime" ] && [ -f "$dev" ] || { ls "$build"; fail "package files not found"; }
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

contents_of() { dpkg -c "$1" | awk '{print $6}' | sed 's,^\./,/,'; }
expect_files() {  # package, paths...
  local pkg=$1 listing
  shift
  listing=$(contents_of "$pkg")
  for f in "$@"; do
    grep -qx "$f" <<<"$listing" || { echo "$listing"; fail "$(basename "$pkg") lacks $f"; }
  done
}
refuse_files() {  # package, patterns...
  local pkg=$1 listing
  shift
  listing=$(contents_of "$pkg")
  for f in "$@"; do
    ! grep -q "$f" <<<"$listing" || fail "$(basename "$pkg") holds $f, which belongs in the other package"
  done
}
expect_files "$runtime" /usr/bin/morva-date "/usr/lib/$multiarch/libmorva-time.so.1" \
  "/usr/lib/$multiarch/libmorva-time.so.${version%-*}" /usr/share/man/man1/morva-date.1.gz
refuse_files "$runtime" 'libmorva-time\.so$' include/ pkgconfig cmake/ man3
expect_files "$dev" /usr/include/morva-time.h "/usr/lib/$multiarch/libmorva-time.so" \
  "/usr/lib/$multiarch/pkgconfig/morva-time.pc" "/usr/lib/$multiarch/cmake/MorvaTime/MorvaTimeConfig.cmake" \
  "/usr/lib/$multiarch/cmake/MorvaTime/MorvaTimeConfigVersion.cmake" /usr/share/man/man3/morva-time.3.gz
refuse_files "$dev" 'libmorva-time\.so\.' bin/ man1

depends=$(dpkg-deb -f "$runtime" Depends)
for d in libc6 libstdc++6; do
  grep -q "$d" <<<"$depends" || fail "libmorva-time1 does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$dev" Depends)" = "libmorva-time1 (= $version)" ] ||
  fail "libmorva-time-dev does not depend on exactly libmorva-time1 $version: $(dpkg-deb -f "$dev" Depends)"
dpkg-deb --fsys-tarfile "$dev" | tar -xO "./usr/lib/$multiarch/pkgconfig/morva-time.pc" | grep -qx 'prefix=/usr' ||
  fail "the packaged morva-time.pc does not name the prefix /usr"

section "install the packages, use them, remove them"
installed=1
dpkg -i "$runtime" "$dev" >/dev/null
[ "$(command -v morva-date)" = /usr/bin/morva-date ] || fail "morva-date is not on PATH from /usr/bin"
out=$(morva-date 'tomorrow') || fail "morva-date 'tomorrow' failed"
echo "morva-date 'tomorrow': $out"
# man finds both pages by name, as a user asks for them.
[ "$(man -w 1 morva-date)" = /usr/share/man/man1/morva-date.1.gz ] || fail "man -w 1 morva-date"
[ "$(man -w 3 morva-time)" = /usr/share/man/man3/morva-time.3.gz ] || fail "man -w 3 morva-time"
for page in /usr/share/man/man1/morva-date.1.gz /usr/share/man/man3/morva-time.3.gz; do
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l $page failed"
  grep -q '^NAME' <<<"$rendered" || fail "man -l $page does not render"
done
# The dev package alone must be enough to build against the library, with no search paths.
unset PKG_CONFIG_PATH
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror -o "$work/c-consumer-system" tests/consumers/c/consumer.c \
  $(pkg-config --cflags --libs morva-time)
# (with a merged /usr the loader's cache may name /lib for /usr/lib)
ldd "$work/c-consumer-system" | grep -Eq " => (/usr)?/lib/$multiarch/libmorva-time\.so\.1 " ||
  fail "the system-built consumer does not load /usr/lib/$multiarch/libmorva-time.so.1"
"$work/c-consumer-system"
dpkg -P libmorva-time-dev libmorva-time1 >/dev/null
installed=0
[ ! -e "/usr/lib/$multiarch/libmorva-time.so.1" ] && [ ! -e /usr/bin/morva-date ] ||
  fail "files are left behind after dpkg -P"
echo "packaging: ok"
