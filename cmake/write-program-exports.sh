#!/usr/bin/env bash
# Writes the dynamic list the program is linked with: every symbol that one of the plugin modules
# names, defined or not. The program exports those of them it defines, so that a module loaded
# into it calls the program's own functions and uses its one copy of the shared data; the names
# it does not define (the toolkit's) change nothing.
#
#   write-program-exports.sh NM LIST MODULE...
set -euo pipefail
nm_tool=$1
out=$2
shift 2
{
    echo '{'
    "$nm_tool" -D --format=posix "$@" | awk 'NF >= 2 && $1 !~ /:$/ { print "  " $1 ";" }' |
        sed 's/@.*;$/;/' | sort -u
    echo '};'
} >"$out.tmp"
if cmp -s "$out.tmp" "$out"; then
    rm -f "$out.tmp"
else
    mv "$out.tmp" "$out"
fi
