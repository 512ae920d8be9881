#!/usr/bin/env bash
# The record-and-replay example end to end: records a few seconds of a random-walk
# simulator's market data, replays the capture in a second simulator and backtests against it.
# Passes when the backtest traded and printed its profit and loss.
# Usage: record_and_replay_test.sh EXAMPLE SIM
set -euo pipefail
example=$1 sim=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../install/sim_on_free_ports.sh"
trap 'stop_sim; rm -rf "$work"' EXIT
fail() {
  echo "record_and_replay_test: $1" >&2
  shift
  for f in "$@"; do cat "$f" >&2; done
  exit 1
}

mkdir "$work/live" "$work/replay"
start_sim "$sim" "$work/live"
"$example" record "$md_url" 123 secret 4 "$work/capture" >"$work/record.out" ||
  fail "record failed" "$work/record.out"
stop_sim
capture=$(sed -n 's/^capture file //p' "$work/record.out" | head -n 1)
[ -s "$capture" ] || fail "no capture file" "$work/record.out"

start_sim "$sim" "$work/replay" --replay "$capture" --speed max
grep -q "^replaying [1-9][0-9]* snapshots of 4 instruments" "$work/replay/sim.out" ||
  fail "the simulator does not replay the capture" "$work/replay/sim.out"
"$example" backtest "$trade_url" "$md_url" 123 secret IF2612 >"$work/backtest.out" ||
  fail "the backtest failed" "$work/backtest.out"
cat "$work/backtest.out"
grep -Eq '^trade  [0-9:.]+ (buy|sell) +[12] @ [0-9]+\.[0-9]{4}  position -?[01]$' \
  "$work/backtest.out" || fail "no trade line" "$work/backtest.out"
grep -Eq '^P&L realised -?[0-9.]+, open -?[0-9.]+ \(position -?[01] at last [0-9.]+\), marked to market -?[0-9.]+' \
  "$work/backtest.out" || fail "no P&L line" "$work/backtest.out"
