#!/usr/bin/env bash
# coverage.sh JOBS: runs the host tests and reports which lines of the product they reach.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$PWD/build/coverage
# glibc keeps freed blocks of each size in a cache that its counters report as in use; the memory tests want them free.
export GLIBC_TUNABLES=glibc.malloc.tcache_count=0
rm -rf "$build/profiles"
LLVM_PROFILE_FILE="$build/profiles/%4m.profraw" ctest --test-dir "$build" --parallel "$1" --quiet
llvm-profdata merge --sparse --output "$build/all.profdata" "$build"/profiles/*.profraw

options=(--instr-profile "$build/all.profdata" --ignore-filename-regex '(^|/)(tests|third_party|generated|\.cache|sources)/')
for program in "$build"/*_tests "$build"/*_fuzzer; do
    options+=(--object "$program")
done
llvm-cov show --format html --output-dir "$build/html" "$build/core_tests" "${options[@]}"
llvm-cov report --show-region-summary=false --show-branch-summary=false "$build/core_tests" "${options[@]}"
echo "The lines are shown in $build/html/index.html"
