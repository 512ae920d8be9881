#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, then builds the consumer program against
# that prefix twice - through find_package(talvo) and through pkg-config - and runs each
# against the installed talvo-front-sim; then builds the installed examples with their own
# CMakeLists.txt and runs trader_demo there too. Usage: consumer_test.sh BUILD_DIR CMAKE CXX
set -euo pipefail
build=$1 cmake=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/sim_on_free_ports.sh"
trap 'stop_sim; rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.out"
libdir=$(dirname "$(find "$prefix" -name libtalvotraderapi.so -print -quit)")
start_sim "$prefix/bin/talvo-front-sim" "$work"

# Runs one consumer and checks that it loaded the installed libraries, not the build tree's.
run_consumer() {
  local exe=$1 loads
  loads=$(ldd "$exe")
  for lib in libtalvotraderapi.so.1 libtalvomdapi.so.1; do
    if ! grep -q "$lib => $libdir/$lib " <<<"$loads"; then
      echo "$exe does not load $lib from $libdir:" >&2
      echo "$loads" >&2
      return 1
    fi
  done
  "$exe" "$trade_url" "$md_url" 123 secret
}

echo "== find_package(talvo CONFIG)"
"$cmake" -S "$here/consumer" -B "$work/cmake-consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.out" ||
  { cat "$work/configure.out" >&2; exit 1; }
"$cmake" --build "$work/cmake-consumer" >/dev/null
run_consumer "$work/cmake-consumer/consumer"

echo "== pkg-config talvo-traderapi talvo-mdapi"
export PKG_CONFIG_PATH=$libdir/pkgconfig
flags=$(pkg-config --cflags --libs talvo-traderapi talvo-mdapi)
# shellcheck disable=SC2086 # the flags are words
"$cxx" -std=c++17 -O1 "$here/consumer/consumer.cpp" $flags -o "$work/pc-consumer"
LD_LIBRARY_PATH=$libdir run_consumer "$work/pc-consumer"

echo "== pkg-config names the install prefix"
[ "$(pkg-config --variable=prefix talvo-mdapi)" = "$prefix" ] ||
  { echo "prefix is $(pkg-config --variable=prefix talvo-mdapi), not $prefix" >&2; exit 1; }

echo "== the installed examples, built with their CMakeLists.txt"
"$cmake" -S "$prefix/share/talvo/examples" -B "$work/examples" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  >"$work/examples-configure.out" || { cat "$work/examples-configure.out" >&2; exit 1; }
"$cmake" --build "$work/examples" >/dev/null
mkdir -p "$work/flow"
(cd "$work" && "$work/examples/trader_demo" "$trade_url" 123 secret) >"$work/demo.out" ||
  { cat "$work/demo.out" >&2; exit 1; }
tail -n 3 "$work/demo.out"
