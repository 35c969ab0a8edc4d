#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz and runs them.
#
#   bash scripts/fuzz.sh                      a short run of every target (the test command's)
#   bash scripts/fuzz.sh SECONDS [TARGET...] [-- LIBFUZZER-OPTIONS...]
#                                             a longer run of some or all targets by hand
#
# A short run (no SECONDS) gives each target 5 seconds over its seed corpus
# (fuzz/corpus/<target>/) in a fresh scratch folder, and fails on the first crash,
# leak, sanitizer report or broken property. A longer run keeps the inputs it finds
# in build-fuzz/corpus/<target>/ for the next run. Either way a failing input is
# written to build-fuzz/crashes/<target>-crash-..., and is replayed by running
# the target with the file as its argument: build-fuzz/fuzz/<target>_fuzz FILE.
# libFuzzer's own output goes to build-fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=5
short=1
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    seconds=$1
    short=0
    shift
fi
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    targets+=("$1")
    shift
done
[ $# -gt 0 ] && shift  # the "--"
extra=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*_fuzz.cpp; do
        name=$(basename "$source" _fuzz.cpp)
        targets+=("$name")
    done
fi

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS=""  # no suppressions: a fuzz target leaks nothing
mkdir -p "$build/crashes" "$build/logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for name in "${targets[@]}"; do
    seeds=fuzz/corpus/$name
    [ -d "$seeds" ] || { echo "no seed corpus $seeds" >&2; exit 1; }
    if [ $short -eq 1 ]; then
        work=$scratch/$name
    else
        work=$build/corpus/$name
    fi
    mkdir -p "$work"
    dictionary=()
    [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
    log=$build/logs/$name.log
    echo "== $name: ${seconds}s"
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" \
        "${dictionary[@]}" "${extra[@]}" "$work" "$seeds" 2>"$log" || {
        tail -n 60 "$log" >&2
        echo "fuzz target $name failed; inputs in $build/crashes/" >&2
        exit 1
    }
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' \
        "$log" || true
done
