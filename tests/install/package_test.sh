#!/usr/bin/env bash
# Builds the Debian packages from the build tree with cpack and checks each one: its name,
# its dependencies and the files it carries, unpacked into a scratch directory, and lintian's
# verdict (no errors). Usage: package_test.sh BUILD_DIR CPACK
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
trader=$(deb_of libtalvotraderapi1)
md=$(deb_of libtalvomdapi1)
dev=$(deb_of libtalvo-dev)
sim=$(deb_of talvo-front-sim)
python=$(find "$work/out" -maxdepth 1 -name "python3-talvo_*.deb" -print -quit)
debs=("$trader" "$md" "$dev" "$sim")
[ -z "$python" ] || debs+=("$python")
packages=("${debs[@]}")

# The files of one package, as paths without the leading "./".
listing() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./||'; }
has() { listing "$1" | grep -qx "$2" || bad "$(basename "$1") lacks $2"; }
lacks() { ! listing "$1" | grep -qE "$2" || bad "$(basename "$1") carries $2"; }
depends_on() {
  dpkg-deb -f "$1" Depends | grep -qE "(^|, )$2" ||
    bad "$(basename "$1") does not depend on $2: $(dpkg-deb -f "$1" Depends)"
}

version=$(dpkg-deb -f "$trader" Version)
upstream=${version%-*}
libdir=$(listing "$trader" | grep -oE '^usr/lib/[^/]+-linux-gnu[^/]*/' | head -n1)
[ -n "$libdir" ] || bad "libtalvotraderapi1 has no multiarch library directory"
for pair in "$trader:libtalvotraderapi" "$md:libtalvomdapi"; do
  deb=${pair%%:*} lib=${pair#*:}
  has "$deb" "${libdir}$lib.so.$upstream"
  has "$deb" "${libdir}$lib.so.1"
  has "$dev" "${libdir}$lib.so"
  lacks "$deb" '^usr/(include|bin)/.+|\.so$'
  depends_on "$deb" libapr1
  depends_on "$deb" libstdc\\+\\+6
  name=$(dpkg-deb -f "$deb" Package)
  dpkg-deb -I "$deb" shlibs | grep -q "^$lib 1 $name" || bad "$name has no shlibs entry for $lib"
  dpkg-deb -I "$deb" triggers | grep -qx "activate-noawait ldconfig" ||
    bad "$name has no ldconfig trigger"
done
lacks "$trader" 'libtalvomdapi'
lacks "$md" 'libtalvotraderapi'

for h in TALVOTraderApi.h TALVOTraderApiEx.h TALVOMdApi.h TALVOMdApiEx.h TALVOApiStruct.h \
         TALVOApiExport.h TALVOApiLog.h TALVOVersion.h TALVOCapture.h TALVOCaptureDecode.h; do
  has "$dev" "usr/include/talvo/$h"
done
for f in talvoConfig.cmake talvoConfigVersion.cmake talvoTargets.cmake; do
  has "$dev" "${libdir}cmake/talvo/$f"
done
has "$dev" "${libdir}pkgconfig/talvo-traderapi.pc"
has "$dev" "${libdir}pkgconfig/talvo-mdapi.pc"
has "$dev" usr/share/talvo/examples/CMakeLists.txt
has "$dev" usr/share/talvo/examples/trader_demo/trader_demo.cpp
has "$dev" usr/share/talvo/examples/md_demo/md_demo.cpp
has "$dev" usr/bin/talvo-capture
has "$dev" usr/share/man/man1/talvo-capture.1.gz
lacks "$dev" '\.so\.[0-9]'
depends_on "$dev" "libtalvotraderapi1 \\(= $version\\)"
depends_on "$dev" "libtalvomdapi1 \\(= $version\\)"

has "$sim" usr/bin/talvo-front-sim
has "$sim" usr/share/man/man1/talvo-front-sim.1.gz
lacks "$sim" '^usr/(lib|include)/.+'

for d in "${packages[@]}"; do
  name=$(dpkg-deb -f "$d" Package)
  has "$d" "usr/share/doc/$name/copyright"
  has "$d" "usr/share/doc/$name/changelog.Debian.gz"
  dpkg-deb -f "$d" Maintainer | grep -qv '@localhost' || bad "$name: maintainer at localhost"
done
# What was stripped from the binaries goes into -dbgsym packages (debug information too, from
# a build with -g); the binaries themselves are stripped.
for dbg in libtalvotraderapi1 libtalvomdapi1 talvo-front-sim; do
  [ -n "$(find "$work/out" -maxdepth 1 -name "$dbg-dbgsym_*.ddeb" -print -quit)" ] ||
    bad "no $dbg-dbgsym package"
done
while IFS= read -r ddeb; do debs+=("$ddeb"); done < <(find "$work/out" -maxdepth 1 -name '*.ddeb')

# Unpacked together, the packages make a working tree.
root=$work/root
for d in "${packages[@]}"; do dpkg-deb -x "$d" "$root"; done
for f in "$root/${libdir}libtalvotraderapi.so.$upstream" "$root/usr/bin/talvo-front-sim"; do
  ! readelf -S "$f" | grep -qE '\.(symtab|debug_info)' || bad "$(basename "$f") is not stripped"
done
export PKG_CONFIG_PATH=$root/$libdir/pkgconfig
[ "$(pkg-config --variable=includedir talvo-traderapi)" = /usr/include ] ||
  bad "pkg-config includedir is $(pkg-config --variable=includedir talvo-traderapi)"
# /usr/include and the multiarch directory are the compiler's own: pkg-config drops them.
[ "$(pkg-config --cflags talvo-traderapi talvo-mdapi | xargs)" = "" ] ||
  bad "pkg-config --cflags gives $(pkg-config --cflags talvo-traderapi talvo-mdapi)"
[ "$(pkg-config --libs talvo-mdapi | xargs)" = "-ltalvomdapi" ] ||
  bad "pkg-config --libs gives $(pkg-config --libs talvo-mdapi)"
[ "$(readlink -f "$root/${libdir}libtalvomdapi.so")" = "$root/${libdir}libtalvomdapi.so.$upstream" ] ||
  bad "libtalvomdapi.so does not lead to libtalvomdapi.so.$upstream"
"$root/usr/bin/talvo-front-sim" --help >/dev/null || bad "talvo-front-sim --help failed"

if [ -n "$python" ]; then
  has "$python" usr/lib/python3/dist-packages/talvo/__init__.py
  depends_on "$python" "libtalvotraderapi1 \\(= $version\\)"
  depends_on "$python" "libtalvomdapi1 \\(= $version\\)"
  /usr/bin/python3 -c 'import sys; sys.exit("/usr/lib/python3/dist-packages" not in sys.path)' ||
    bad "/usr/bin/python3 does not look in /usr/lib/python3/dist-packages"
  # The module finds the unpacked libraries through its RPATH.
  PYTHONPATH=$root/usr/lib/python3/dist-packages /usr/bin/python3 -c \
    'import talvo; print("python3-talvo:", talvo.MdApi.GetVersion()[0])' ||
    bad "the unpacked talvo module does not import"
fi

# Debian's own check of each package: no errors (scripts/install-deps installs lintian).
if ! command -v lintian >/dev/null; then
  bad "lintian is not installed"
else
  for d in "${debs[@]}"; do
    lintian --fail-on error "$d" 2>&1 | grep -v 'running with root privileges' >"$work/lintian.out" ||
      true
    if grep -q '^E: ' "$work/lintian.out"; then
      bad "lintian reports errors on $(basename "$d")"
    fi
    sed "s|^|  |" "$work/lintian.out"
  done
fi

for d in "${debs[@]}"; do
  echo "$(basename "$d"): $(dpkg-deb -f "$d" Depends)"
done
exit $fail
