#!/usr/bin/env bash
# The text id generator names the texts of its table and stops the build, naming the culprit,
# when a name's id has no English text or a name is given twice.
set -euo pipefail
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
printf '376\tThe file may be corrupted.\n377\tPath\\\\name\\nnext line\ncommand.x\tkeyed\n' > "$tree/ENG.lng"
generate() {  # $1 names file; output in $tree/TextIds.h
    cmake -DINPUT="$tree/ENG.lng" -DNAMES="$1" -DOUTPUT="$tree/TextIds.h" -P "$script"
}

printf '# names\n376\tMsgFileMayBeCorrupted\n377\tPathText\n' > "$tree/good.txt"
generate "$tree/good.txt" >/dev/null
grep -qx 'inline constexpr int kMsgFileMayBeCorrupted = 376;  // The file may be corrupted.' \
    "$tree/TextIds.h" || { echo "FAIL: 376 not named as expected"; cat "$tree/TextIds.h"; exit 1; }
# The reminder stays one line: escapes do not break the comment.
grep -q 'kPathText = 377;  // Path/name next line$' "$tree/TextIds.h" ||
    { echo "FAIL: 377's reminder is not one line"; cat "$tree/TextIds.h"; exit 1; }

for bad in '999\tNoSuchText' '376\tTwice\n377\tTwice' '376\tlowerCase' 'command.x\tKeyedText'; do
    printf "$bad\n" > "$tree/bad.txt"
    if out=$(generate "$tree/bad.txt" 2>&1); then
        echo "FAIL: the names file '$bad' was accepted"; exit 1
    fi
    grep -q 'bad.txt' <<<"$out" || { echo "FAIL: the refusal does not name the file: $out"; exit 1; }
done
echo "text ids: names the listed texts, refuses unknown ids, names given twice and bad names"
