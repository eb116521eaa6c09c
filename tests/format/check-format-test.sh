#!/usr/bin/env bash
# The format check passes a formatted tree and fails one with a planted mis-formatted line,
# naming the file; --fix then formats it.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$(dirname "$check")/../.clang-format" "$tree/"
mkdir -p "$tree/src/measurement" "$tree/tests" "$tree/sim" "$tree/bench"
printf 'int Sum(int a, int b) {\n    return a + b;\n}\n' > "$tree/src/measurement/A.h"
"$check" "$tree" >/dev/null || { echo "FAIL: a formatted tree was refused"; exit 1; }

printf 'int  Twice(int a)   {return 2*a;}\n' >> "$tree/src/measurement/A.h"
if out=$("$check" "$tree" 2>&1); then
    echo "FAIL: a mis-formatted line passed"; exit 1
fi
grep -qx '  src/measurement/A.h' <<<"$out" ||
    { echo "FAIL: the finding does not name the file: $out"; exit 1; }
"$check" --fix "$tree"
"$check" "$tree" >/dev/null || { echo "FAIL: --fix left the file unformatted"; exit 1; }
echo "format check: passes a formatted tree, names a planted mis-formatted file, --fix mends it"
