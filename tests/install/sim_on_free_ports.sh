# Sourced by the install and example tests: start_sim EXE DIR [OPTION...] starts the simulator
# on free loopback ports with its default account (123 / secret) and any further options, and
# sets sim_pid, trade_url and md_url; stop_sim ends it.
sim_pid=""
start_sim() {
  "$1" --trade tcp://127.0.0.1:0 --md tcp://127.0.0.1:0 "${@:3}" </dev/null >"$2/sim.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 1 50); do
    grep -q "listening md" "$2/sim.out" 2>/dev/null && break
    sleep 0.1
  done
  trade_url=$(grep -o 'listening trade tcp://[0-9.]*:[0-9]*' "$2/sim.out" | awk '{print $3}')
  md_url=$(grep -o 'listening md tcp://[0-9.]*:[0-9]*' "$2/sim.out" | awk '{print $3}')
  if [ -z "$trade_url" ] || [ -z "$md_url" ]; then
    echo "the simulator did not start:" >&2
    cat "$2/sim.out" >&2
    return 1
  fi
}
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null || true
  fi
  sim_pid=""
}
