#!/usr/bin/env bash
# Runs one compile of a clang build through the compiler cache in a form that a second clone of the
# same sources, in another folder, hits as well.
#
#   clang-cache-launch.sh CCACHE COMPILER ARGS...
#
# Two things of clang's precompiled headers would otherwise tie every entry to the clone's folder:
# - CMake forces the header into each file as "-Xclang -include -Xclang PATH", a path the cache
#   does not make relative as it does the others: it becomes relative to the build folder here.
# - The precompiled header itself records the folder it was built in, and the cache hashes it for
#   every file that uses it. Each header is therefore built here without the cache (a few of them
#   per build, so always from this clone's own sources), and a checksum of what it was built
#   from, free of the folder, is written beside it ("NAME.pch.sum"); with CCACHE_PCH_EXTSUM set,
#   the cache hashes that instead of the header.
set -euo pipefail
ccache=$1
shift
args=()
output=""
depfile=""
emits_header=false
previous=""
before_previous=""
next_is=""
for arg in "$@"; do
    if [[ $before_previous == -include && $previous == -Xclang && $arg == "$PWD"/* ]]; then
        arg=${arg#"$PWD"/}
    fi
    case $next_is in
        output) output=$arg ;;
        depfile) depfile=$arg ;;
    esac
    next_is=""
    case $arg in
        -o) next_is=output ;;
        -MF) next_is=depfile ;;
        -emit-pch) emits_header=true ;;
    esac
    args+=("$arg")
    before_previous=$previous
    previous=$arg
done

if [[ $emits_header != true || -z $output || -z $depfile ]]; then
    exec "$ccache" "${args[@]}"
fi

rm -f "$output.sum"
"${args[@]}"
root=${CCACHE_BASEDIR:-$PWD}
# Every file the header was built from, by content, and the command without the folder's name.
# Where that cannot be read (a path with a space in the depfile), no checksum is written and the
# cache hashes the header itself, as it would without this script.
mapfile -t inputs < <(sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | sed '/^$/d')
if {
    printf '%s\n' "${args[@]}" | sed "s|$root/||g"
    "${args[0]}" --version
    sha256sum -- "${inputs[@]}" | sed "s|$root/||g"
} >"$output.sum.in" 2>/dev/null && [[ ${#inputs[@]} -gt 0 ]]; then
    sha256sum <"$output.sum.in" >"$output.sum"
fi
rm -f "$output.sum.in"
