#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packaging: a Release build installed into a staging prefix must serve a C program built with
# pkg-config and a C++ program built with find_package(MorvaTime 1), and its morva-date must
# find the library of its own prefix; the Debian packages, built with the flags dpkg-buildflags
# gives, must hold every file where a Debian user looks for it, pass lintian without an error,
# be hardened, install, work from PATH and remove cleanly. Consumers are never built against
# the build tree.
#
# Every check reads a command's whole output before matching it: under pipefail a reader that
# stops early (grep -q) would fail the pipeline whenever the writer had not finished.
#
# The packages are installed into the real system (apt-get on the .deb files, which runs dpkg):
# only that shows the ldconfig
# call, the dependencies and man's search path at work. CI machines are throwaway, and the
# step refuses to run where the packages are already installed and purges them again on any
# exit, so a developer's machine is left as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
[ "$jobs" -gt 4 ] && jobs=4

work=$(mktemp -d "${TMPDIR:-/tmp}/morva-packaging.XXXXXX")
build=$work/build stage=$work/stage package_build=$work/package-build
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then
    package_manager purge libmorva-time-dev libmorva-time1 || echo "packaging: purge failed" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "packaging: $*" >&2; exit 1; }
# Another package manager at work on the machine (an unattended upgrade, a second build) holds
# dpkg's lock for a while; apt-get waits for it where dpkg alone would fail at once.
package_manager() {  # install FILE... | purge PACKAGE...
  DEBIAN_FRONTEND=noninteractive apt-get "$1" -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${@:2}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; return 1; }
}
section() { echo "-- $*"; }

for p in libmorva-time1 libmorva-time-dev; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" = 'install ok installed' ]; then
    fail "$p is already installed on this machine; remove it first (dpkg -r $p)"
  fi
done

section "Release build with the project's own flags, prefix /usr"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVA_TIME_BUILD_TESTS=OFF -DMORVA_TIME_WERROR=ON >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configure failed"; }
cmake --build "$build" -j "$jobs" >"$work/build.log" || { cat "$work/build.log"; fail "build failed"; }

section "the library and morva-date are hardened by default"
bash .ci/check-hardening.sh "$build/lib/libmorva-time/libmorva-time.so.1" \
  "$build/tools/morva-date/morva-date"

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

section "morva-date finds the library of its own prefix, wherever the prefix is moved"
runpath=$(readelf -d -W "$stage/bin/morva-date" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = "\$ORIGIN/../$libdir" ] || fail "staged morva-date has runpath '$runpath', want \$ORIGIN/../$libdir"
cp -a "$stage" "$work/moved"
for prefix in "$stage" "$work/moved"; do
  loads=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/morva-date")
  found=$(sed -n 's/^[[:space:]]*libmorva-time\.so\.1 => \(.*\) (0x.*$/\1/p' <<<"$loads")
  [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$prefix/$libdir/libmorva-time.so.1")" ] ||
    { echo "$loads"; fail "$prefix/bin/morva-date does not load $prefix/$libdir/libmorva-time.so.1"; }
  out=$(env -u LD_LIBRARY_PATH TZ=UTC0 "$prefix/bin/morva-date" --now=0 -u now)
  [ "$out" = "1970-01-01-00:00:00 0" ] || fail "$prefix/bin/morva-date printed '$out'"
done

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
# The staged prefix is a private one, so pkg-config gives a runpath to it: the consumer loads
# the staged library with no LD_LIBRARY_PATH.
loads=$(env -u LD_LIBRARY_PATH ldd "$work/c-consumer")
grep -qF " => $stage/$libdir/libmorva-time.so.1 " <<<"$loads" ||
  { echo "$loads"; fail "the C consumer does not load the staged library by its runpath"; }
env -u LD_LIBRARY_PATH "$work/c-consumer"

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

section "Debian packages, built with the flags dpkg-buildflags gives"
# As Debian's own builds do: every hardening feature, CPPFLAGS passed with the compile flags
# (CMake reads no CPPFLAGS), and the None build type so that CMake adds no flags of its own.
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  cmake -S "$src" -B "$package_build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DMORVA_TIME_BUILD_TESTS=OFF -DMORVA_TIME_WERROR=ON >"$work/package-configure.log"
) || { cat "$work/package-configure.log"; fail "configure of the package build failed"; }
cmake --build "$package_build" -j "$jobs" >"$work/package-build.log" ||
  { cat "$work/package-build.log"; fail "package build failed"; }
commands=$(cat "$package_build/compile_commands.json")
# shellcheck disable=SC2046  # the flags are words
for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) \
  $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS); do
  grep -qF -- " $flag " <<<"$commands" || fail "the package build does not compile with $flag"
done
(cd "$package_build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$(dpkg-deb -f "$package_build"/libmorva-time1_*.deb Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
runtime=$package_build/libmorva-time1_${version}_${arch}.deb
dev=$package_build/libmorva-time-dev_${version}_${arch}.deb
[ -f "$runtime" ] && [ -f "$dev" ] || { ls "$package_build"; fail "package files not found"; }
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
  "/usr/lib/$multiarch/libmorva-time.so.${version%-*}" /usr/share/man/man1/morva-date.1.gz \
  /usr/share/doc/libmorva-time1/copyright /usr/share/doc/libmorva-time1/changelog.Debian.gz
refuse_files "$runtime" 'libmorva-time\.so$' include/ pkgconfig cmake/ man3
expect_files "$dev" /usr/include/morva-time.h "/usr/lib/$multiarch/libmorva-time.so" \
  "/usr/lib/$multiarch/pkgconfig/morva-time.pc" "/usr/lib/$multiarch/cmake/MorvaTime/MorvaTimeConfig.cmake" \
  "/usr/lib/$multiarch/cmake/MorvaTime/MorvaTimeConfigVersion.cmake" /usr/share/man/man3/morva-time.3.gz \
  /usr/share/doc/libmorva-time-dev/copyright /usr/share/doc/libmorva-time-dev/changelog.Debian.gz
refuse_files "$dev" 'libmorva-time\.so\.' bin/ man1

depends=$(dpkg-deb -f "$runtime" Depends)
for d in libc6 libstdc++6; do
  grep -q "$d" <<<"$depends" || fail "libmorva-time1 does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$dev" Depends)" = "libmorva-time1 (= $version)" ] ||
  fail "libmorva-time-dev does not depend on exactly libmorva-time1 $version: $(dpkg-deb -f "$dev" Depends)"
mkdir "$work/runtime" "$work/dev" "$work/runtime-control"
dpkg-deb -x "$runtime" "$work/runtime"
dpkg-deb -x "$dev" "$work/dev"
dpkg-deb -e "$runtime" "$work/runtime-control"
grep -qx 'prefix=/usr' "$work/dev/usr/lib/$multiarch/pkgconfig/morva-time.pc" ||
  fail "the packaged morva-time.pc does not name the prefix /usr"
! grep -q rpath "$work/dev/usr/lib/$multiarch/pkgconfig/morva-time.pc" ||
  fail "the packaged morva-time.pc gives a runpath, which a system prefix must not"

section "lintian reports no error"
# The overrides, each with its reason, are cmake/debian/<package>.lintian-overrides.
lintian --fail-on error --display-level '>=warning' "$runtime" "$dev" ||
  fail "lintian reports errors in the packages"

section "the packaged library and morva-date are hardened and carry no runpath"
bash .ci/check-hardening.sh "$work/runtime/usr/lib/$multiarch/libmorva-time.so.${version%-*}" \
  "$work/runtime/usr/bin/morva-date"
for f in "$work/runtime/usr/lib/$multiarch/libmorva-time.so.${version%-*}" "$work/runtime/usr/bin/morva-date"; do
  dynamic=$(readelf -d -W "$f")
  ! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" || fail "${f#"$work"/runtime} has a runpath"
done

section "the ldconfig trigger and the symbols file"
grep -qx 'activate-noawait ldconfig' "$work/runtime-control/triggers" || fail "no ldconfig trigger"
scripts=$(grep -hv '^[[:space:]]*#' "$work/runtime-control/postinst" "$work/runtime-control/postrm")
! grep -q ldconfig <<<"$scripts" || fail "a maintainer script calls ldconfig, which the trigger does"
listed=$(awk '!/^[[:space:]]*(#|$)/ { print $1 }' lib/libmorva-time/exports.txt | LC_ALL=C sort)
symbols=$(sed -n 's/^ \([^@]*\)@MORVA_TIME_1\(\.[0-9]*\)* .*/\1/p' "$work/runtime-control/symbols" |
  grep -vxE 'MORVA_TIME_1(\.[0-9]+)*' | LC_ALL=C sort)
[ "$listed" = "$symbols" ] || { diff <(echo "$listed") <(echo "$symbols") || true
  fail "cmake/debian/symbols does not list exactly the symbols of lib/libmorva-time/exports.txt"; }

section "install the packages, use them, remove them"
installed=1
package_manager install "$runtime" "$dev" || fail "installing the packages failed"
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
loads=$(ldd "$work/c-consumer-system")
grep -Eq " => (/usr)?/lib/$multiarch/libmorva-time\.so\.1 " <<<"$loads" ||
  { echo "$loads"; fail "the system-built consumer does not load /usr/lib/$multiarch/libmorva-time.so.1"; }
"$work/c-consumer-system"
package_manager purge libmorva-time-dev libmorva-time1 || fail "purging the packages failed"
installed=0
[ ! -e "/usr/lib/$multiarch/libmorva-time.so.1" ] && [ ! -e /usr/bin/morva-date ] ||
  fail "files are left behind after the purge"
echo "packaging: ok"
