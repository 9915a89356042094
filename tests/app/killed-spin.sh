#!/usr/bin/env bash
# A turn of the reward scene cut short by kill -9 while the wheel turns: the next start of the
# game pays what the turn owed, once, and the price stays paid.
set -u
game=$1
dir=$(mktemp -d)
export XDG_CONFIG_HOME=$dir/config  # the player's own options stay out of it
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The seed whose visit plays mini-game $1 (the seed picks the game).
seed_for() {
  local seed
  for seed in $(seq 1 200); do
    if printf 'load SpinWheel\nget Coins_manager.no\n' |
      "$game" --headless --script - --data-dir "$dir/probe" --seed "$seed" 2>/dev/null |
      grep -q "^Coins_manager.no=$1\$"; then
      echo "$seed"
      return 0
    fi
  done
  return 1
}

# the game's index | the control that starts its turn (each turn owes the coins it drew, or
# nothing for a losing draw; never its price back)
cases=(
  "0|FortuneWheel/SpinButton"
  "2|CoinsWheel/SpinButton"
  "4|TwoReels/SpinButton"
)
for row in "${cases[@]}"; do
  IFS='|' read -r index control <<<"$row"
  seed=$(seed_for "$index") || {
    fail "no seed plays game $index"
    continue
  }
  data="$dir/data$index"
  out="$dir/spin$index.txt"
  fifo="$dir/fifo$index"
  mkfifo "$fifo"
  "$game" --headless --script - --data-dir "$data" --seed "$seed" <"$fifo" >"$out" 2>&1 &
  pid=$!
  exec 7>"$fifo"
  printf 'load SpinWheel\npress %s\nwait 1\nsettings get Coins\nsettings get PendingPrize\n' \
    "$control" >&7
  # The console now waits for its next line, mid-spin.
  for _ in $(seq 1 300); do
    grep -q '^PendingPrize=' "$out" && break
    sleep 0.1
  done
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  pid=
  exec 7>&-
  charged=$(sed -n 's/^Coins=//p' "$out")
  owed=$(sed -n 's/^PendingPrize=//p' "$out")
  if [ -z "$charged" ] || ! grep -q '^PendingPrize=' "$out"; then
    fail "game $index: no mid-spin reading; output:"
    cat "$out"
    continue
  fi
  # What the turn owes in coins, summed over its parts ("Coins 734; Gems 10"); no refund.
  want=$charged
  rest=$owed
  while [[ "$rest" =~ Coins\ ([0-9]+)(.*)$ ]]; do
    want=$((want + BASH_REMATCH[1]))
    rest=${BASH_REMATCH[2]}
  done
  [[ "$owed" == *Refund* ]] && fail "game $index: a decided turn owes its price back: $owed"

  next=$(printf 'settings get Coins\nload SpinWheel\nsettings get Coins\nsettings get PendingPrize\nlog\n' |
    "$game" --headless --script - --data-dir "$data" --seed 1 2>&1)
  grep -q "^Coins=$charged\$" <<<"$next" || fail "game $index: the price is not kept: $next"
  grep -q "^Coins=$want\$" <<<"$next" || fail "game $index: not paid ($want wanted): $next"
  grep -q '^PendingPrize=$' <<<"$next" || fail "game $index: still owed: $next"
  if [ -n "$owed" ]; then
    grep -q "^log info Coins_manager: paying an unfinished turn: $owed\$" <<<"$next" ||
      fail "game $index: no payment line: $next"
  fi

  again=$(printf 'load SpinWheel\nsettings get Coins\n' |
    "$game" --headless --script - --data-dir "$data" --seed 1 2>&1)
  grep -q "^Coins=$want\$" <<<"$again" || fail "game $index: paid twice: $again"
done
exit $failed
