#!/usr/bin/env bash
# lint.sh JOBS: formatting, the direction of includes, and clang-tidy over everything that goes into an image.
set -euo pipefail
cd "$(dirname "$0")/.."

# forbid_includes FOLDER PATTERN
forbid_includes() {
    if grep --recursive --line-number --extended-regexp "^#include \"($2)/" "$1"; then
        echo "error: $1/ must not include from $2" >&2
        exit 1
    fi
}

forbid_includes platform 'core|forms|gui|frontend|netupdate|board|tests'
forbid_includes core 'gui|frontend|netupdate|board|tests'
forbid_includes forms 'gui|frontend|netupdate|board|tests'
forbid_includes gui 'forms|frontend|netupdate|board|tests'
forbid_includes frontend 'netupdate|board|tests'
forbid_includes netupdate 'board|tests'
forbid_includes board 'core|forms|gui|frontend|netupdate|tests'

product=(platform core forms gui frontend netupdate board)
# Both checks run, so that a formatting fault does not hide what clang-tidy finds.
status=0
find "${product[@]}" tests -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror || status=1
find "${product[@]}" -name '*.cpp' | xargs --max-procs="$1" --max-args=8 clang-tidy --quiet -p build/firmware 2>&1 |
    sed '/^[0-9]* warnings\? generated\.$/d' || status=1
exit $status
