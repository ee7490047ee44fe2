#!/usr/bin/env bash
# Writes the dynamic list and the version script that one of the program's shared libraries is
# linked with.
#
#   write-dynamic-list.sh NM LIST SCRIPT OBJECT...
#
# Everything the library defines and does not name in this list binds inside the library at link
# time: its own functions, its vtables and type information, and the data it alone defines. The
# list names the data that must stay one instance in the whole process, which another library
# may define a copy of as well: the statics of inline functions and their guards, inline and
# template static data members (Qt's meta-type records among them), all emitted as unique or weak
# objects. Those stay looked up through the loader, so every library keeps using the one copy
# the loader picked. Vtables and type information may have copies in several libraries without
# harm: their contents are equal, and type information compares by name.
#
# The version script keeps the library's weak functions out of its exported symbols: the inline
# functions and template instances (std::, QCoro::, QtPrivate:: and nlohmann:: above all) that
# each library and program using one compiles a copy of anyway. Some 9,900 of them made a third
# of keld_core's symbol and string tables, which the loader reads at every start. Their statics
# are objects, named in the list above, and stay one instance.
set -euo pipefail
nm_tool=$1
out=$2
script=$3
shift 3
# The target's objects include its precompiled header, which nm cannot read.
objects=()
for file in "$@"; do
    [[ "$file" == *.o ]] && objects+=("$file")
done
symbols="$out.symbols"
"$nm_tool" -g --defined-only --format=posix "${objects[@]}" >"$symbols"
# Rewritten only when it changes, so that an unchanged file leaves nothing newer behind it.
replace_if_changed() {
    if cmp -s "$1.tmp" "$1"; then
        rm -f "$1.tmp"
    else
        mv "$1.tmp" "$1"
    fi
}
{
    echo '{'
    awk '($2 == "u" || $2 == "V" || $2 == "v") && $1 !~ /^_ZT[VISTC]/ { print "  " $1 ";" }' \
        "$symbols" | sort -u
    echo '};'
} >"$out.tmp"
replace_if_changed "$out"
# A symbol that one object defines weak and another strong is the strong one's, and stays.
{
    echo '{'
    echo 'local:'
    awk '$2 == "W" { weak[$1] = 1 } $2 == "T" { strong[$1] = 1 }
         END { for (name in weak) if (!(name in strong)) print "  " name ";" }' "$symbols" |
        sort
    echo '};'
} >"$script.tmp"
replace_if_changed "$script"
rm -f "$symbols"
