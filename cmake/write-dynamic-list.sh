#!/usr/bin/env bash
# Writes the dynamic list that one of the program's shared libraries is linked with.
#
#   write-dynamic-list.sh NM OUTPUT OBJECT...
#
# Everything the library defines and does not name in this list binds inside the library at link
# time: its own functions, its vtables and type information, and the data it alone defines. The
# list names the data that must stay one instance in the whole process, which another library
# may define a copy of as well: the statics of inline functions and their guards, inline and
# template static data members (Qt's meta-type records among them), all emitted as unique or weak
# objects. Those stay looked up through the loader, so every library keeps using the one copy
# the loader picked. Vtables and type information may have copies in several libraries without
# harm: their contents are equal, and type information compares by name.
set -euo pipefail
nm_tool=$1
out=$2
shift 2
# The target's objects include its precompiled header, which nm cannot read.
objects=()
for file in "$@"; do
    [[ "$file" == *.o ]] && objects+=("$file")
done
tmp="$out.tmp"
{
    echo '{'
    "$nm_tool" -g --defined-only --format=posix "${objects[@]}" |
        awk '($2 == "u" || $2 == "V" || $2 == "v") && $1 !~ /^_ZT[VISTC]/ { print "  " $1 ";" }' |
        sort -u
    echo '};'
} >"$tmp"
# Rewritten only when it changes, so that an unchanged list leaves nothing newer behind it.
if cmp -s "$tmp" "$out"; then
    rm -f "$tmp"
else
    mv "$tmp" "$out"
fi
