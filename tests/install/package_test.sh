#!/usr/bin/env bash
# Builds the Debian packages from the build tree with cpack and checks each one: its name,
# its dependencies and the files it carries, unpacked into a scratch directory; the unpacked
# development files must point pkg-config at the unpacked tree.
# Usage: package_test.sh BUILD_DIR CPACK
set -euo pipefail
build=$1 cpack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.out" ||
  { cat "$work/cpack.out" >&2; exit 1; }
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

deb_of() {
  local d
  d=$(find "$work/out" -maxdepth 1 -name "$1_*.deb" -print -quit)
  [ -n "$d" ] || { echo "no package $1 among:" >&2; ls "$work/out" >&2; exit 1; }
  echo "$d"
}
runtime=$(deb_of libtalvo1)
dev=$(deb_of libtalvo-dev)
sim=$(deb_of talvo-front-sim)

# The files of one package, as paths without the leading "./".
listing() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./||'; }
has() { listing "$1" | grep -qx "$2" || bad "$(basename "$1") lacks $2"; }
lacks() { ! listing "$1" | grep -qE "$2" || bad "$(basename "$1") carries $2"; }
depends_on() {
  dpkg-deb -f "$1" Depends | grep -qE "(^|, )$2" ||
    bad "$(basename "$1") does not depend on $2: $(dpkg-deb -f "$1" Depends)"
}

version=$(dpkg-deb -f "$runtime" Version)
for lib in libtalvotraderapi libtalvomdapi; do
  has "$runtime" "usr/lib/$lib.so.$version"
  has "$runtime" "usr/lib/$lib.so.1"
  has "$dev" "usr/lib/$lib.so"
done
lacks "$runtime" '^usr/(include|bin)/.+|\.so$'
depends_on "$runtime" libapr1
depends_on "$runtime" libstdc\\+\\+6
dpkg-deb -I "$runtime" shlibs | grep -q '^libtalvotraderapi 1 libtalvo1' ||
  bad "libtalvo1 has no shlibs entry for libtalvotraderapi"

for h in TALVOTraderApi.h TALVOTraderApiEx.h TALVOMdApi.h TALVOMdApiEx.h TALVOApiStruct.h \
         TALVOApiExport.h TALVOApiLog.h; do
  has "$dev" "usr/include/talvo/$h"
done
for f in talvoConfig.cmake talvoConfigVersion.cmake talvoTargets.cmake; do
  has "$dev" "usr/lib/cmake/talvo/$f"
done
has "$dev" usr/lib/pkgconfig/talvo-traderapi.pc
has "$dev" usr/lib/pkgconfig/talvo-mdapi.pc
has "$dev" usr/share/talvo/examples/trader_demo/trader_demo.cpp
has "$dev" usr/share/talvo/examples/md_demo/md_demo.cpp
has "$dev" usr/bin/talvo-capture
lacks "$dev" '\.so\.[0-9]'
depends_on "$dev" "libtalvo1 \\(= $version\\)"

has "$sim" usr/bin/talvo-front-sim
lacks "$sim" '^usr/(lib|include)/.+'

# Unpacked together, the packages make a working tree.
root=$work/root
for d in "$runtime" "$dev" "$sim"; do dpkg-deb -x "$d" "$root"; done
read -r got _ < <(PKG_CONFIG_PATH=$root/usr/lib/pkgconfig pkg-config --cflags talvo-traderapi)
[ "$(readlink -f "${got#-I}")" = "$(readlink -f "$root/usr/include")" ] ||
  bad "pkg-config points at $got, not the unpacked $root/usr/include"
[ "$(readlink -f "$root/usr/lib/libtalvomdapi.so")" = "$root/usr/lib/libtalvomdapi.so.$version" ] ||
  bad "libtalvomdapi.so does not lead to libtalvomdapi.so.$version"
"$root/usr/bin/talvo-front-sim" --help >/dev/null || bad "talvo-front-sim --help failed"

for d in "$runtime" "$dev" "$sim"; do
  echo "$(basename "$d"): $(dpkg-deb -f "$d" Depends)"
done
exit $fail
