#!/usr/bin/env bash
# fuzz.sh SECONDS JOBS [NAME...]: runs each fuzz target (or the named ones) for so long. The corpus grows in
# build/fuzz/corpus/, and an input that fails is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

export seconds=$1
jobs=$2
shift 2

fuzz_one() {
    local name=$1 log=build/fuzz/logs/$1.log
    mkdir -p "build/fuzz/corpus/$name" build/fuzz/findings build/fuzz/logs
    if "build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=20 \
        -artifact_prefix="build/fuzz/findings/$name-" "build/fuzz/corpus/$name" "tests/fuzz/seeds/$name" >"$log" 2>&1; then
        echo "$name: $(grep '^Done' "$log")"
    else
        echo "$name: FAILED, see $log"
        return 1
    fi
}
export -f fuzz_one

[ $# -gt 0 ] || set -- tests/fuzz/*_fuzzer.cpp
basename --multiple --suffix=_fuzzer.cpp "$@" | xargs --max-procs="$jobs" -I{} bash -c 'fuzz_one {}'
