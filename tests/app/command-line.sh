#!/usr/bin/env bash
# The command line's own answers: what each case prints and the exit code it ends with.
set -u
game=$1
version=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
# args | expected exit code | pattern the output must contain
cases=(
  "--version|0|^patrol-haul $version\$"
  "--help|0|--version"
  "--bogus|2|not expected: --bogus"
  "--headless --bogus-too|2|--bogus-too"
  "--seed abc|2|--seed"
)
for row in "${cases[@]}"; do
  IFS='|' read -r args code pattern <<<"$row"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$game" $args --data-dir "$dir/data" >"$dir/out.txt" 2>&1
  rc=$?
  if [ "$rc" -ne "$code" ] || ! grep -q -E -e "$pattern" "$dir/out.txt"; then
    echo "FAIL: patrol-haul $args: exit $rc (want $code), output:"; cat "$dir/out.txt"
    failed=1
  fi
done
exit $failed
