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
if [ -f "$secrets_file" ]; then
  LC_ALL=C sort -u "$secrets_file" | grep -v '^$' >"$unique" || true
fi
count="$(wc -l <"$unique")"
files="$(find "$homes" -type f | wc -l)"
if [ "$count" -eq 0 ]; then
  echo "secrets at rest: no secret was handed out in this run; $files files left, nothing to look for"
  exit 0
fi

# Secrets of digits only (codes) are looked for where they stand alone: a log time's fraction of
# a second (".123456") or a longer number holding the same digits is not a leak.
words="$(mktemp)"
digits="$(mktemp)"
trap 'rm -f "$unique" "$words" "$digits"' EXIT
grep -vE '^[0-9]+$' "$unique" >"$words" || true
grep -E '^[0-9]+$' "$unique" >"$digits" || true
digit_pattern=""
if [ -s "$digits" ]; then
  digit_pattern="(?<![0-9.:])($(paste -sd'|' "$digits"))(?![0-9])"
fi

hits=0
report() {
  local file="$1" secret
  # Which secrets, shown by their first characters only.
  while IFS= read -r secret; do
    echo "secrets at rest: HIT in $file: ${secret:0:4}... ($(( ${#secret} )) characters)"
    hits=$((hits + 1))
  done
}
if [ -s "$words" ]; then
  while IFS= read -r file; do
    report "$file" < <(grep -aoF -f "$words" "$file" | LC_ALL=C sort -u)
  done < <(grep -rlaF -f "$words" "$homes" || true)
fi
if [ -n "$digit_pattern" ]; then
  while IFS= read -r file; do
    report "$file" < <(grep -aoP "$digit_pattern" "$file" | LC_ALL=C sort -u)
  done < <(grep -rlaP "$digit_pattern" "$homes" || true)
fi

echo "secrets at rest: $count secrets looked for in $files files: $hits hits"
[ "$hits" -eq 0 ]
