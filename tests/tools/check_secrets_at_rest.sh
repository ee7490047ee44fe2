#!/usr/bin/env bash
# Runs after every test area: looks for each secret that the fake service handed out or was
# handed (tokens, passwords, codes; recorded one a line) in everything the tests left in their
# homes and temporary folders (logs, preferences, boxes, caches, temporary files). Any hit fails.
# Usage: check_secrets_at_rest.sh SECRETS_FILE HOMES_DIR
set -euo pipefail
secrets_file="$1"
homes="$2"

if [ ! -d "$homes" ]; then
  echo "secrets at rest: no test homes at $homes"
  exit 1
fi
unique="$(mktemp)"
trap 'rm -f "$unique"' EXIT
if [ -f "$secrets_file" ]; then
  LC_ALL=C sort -u "$secrets_file" | grep -v '^$' >"$unique" || true
fi
count="$(wc -l <"$unique")"
files="$(find "$homes" -type f | wc -l)"
if [ "$count" -eq 0 ]; then
  echo "secrets at rest: no secret was handed out in this run; $files files left, nothing to look for"
  exit 0
fi

hits=0
while IFS= read -r file; do
  # Which secrets, shown by their first characters only.
  while IFS= read -r secret; do
    echo "secrets at rest: HIT in $file: ${secret:0:4}... ($(( ${#secret} )) characters)"
    hits=$((hits + 1))
  done < <(grep -aoF -f "$unique" "$file" | LC_ALL=C sort -u)
done < <(grep -rlaF -f "$unique" "$homes" || true)

echo "secrets at rest: $count secrets looked for in $files files: $hits hits"
[ "$hits" -eq 0 ]
