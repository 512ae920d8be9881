#!/usr/bin/env bash
# Builds small outside programs against the built libraries with each compiler given, the way a
# user does (public headers, -l, no CMake), and runs them in a scratch working directory:
#   linked    casts to both implementation classes; one log set-up reaches both libraries,
#             for both link orders
#   loaded    the same set-up with both libraries loaded by dlopen, in both orders
# Usage: outside_test.sh LIBDIR INCLUDE_DIR CXX...
set -euo pipefail
libdir=$1 include=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The md library reads ./talvo_api.conf and may write its log in the working directory.
cd "$work"
mkdir flow

for cxx in "$@"; do
  name=$(basename "$cxx")
  flags=(-std=c++17 -O1 -Wall -Wextra -I "$include" -I "$here")
  for order in "-ltalvotraderapi -ltalvomdapi" "-ltalvomdapi -ltalvotraderapi"; do
    echo "== $name linked $order"
    # shellcheck disable=SC2086 # the order is two words
    "$cxx" "${flags[@]}" "$here/linked.cpp" -L "$libdir" $order -Wl,-rpath,"$libdir" \
      -o linked
    ./linked flow/ "$work/linked.log"
    rm -f linked*.log
  done
  "$cxx" "${flags[@]}" "$here/loaded.cpp" -ldl -o loaded
  for first in trader md; do
    echo "== $name loaded, $first first"
    ./loaded "$libdir" "$first" flow/ "$work/loaded.log"
    rm -f loaded*.log
  done
done
