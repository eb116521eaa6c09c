#!/usr/bin/env bash
# Writers under faults, as a user's machine meets them: programs killed (SIGKILL, SIGTERM) in the
# middle of writing, a full disk, and programs changing one file at once. Prints the figures;
# exits 1 when anything was lost or left behind. Local files only; a full disk is a small tmpfs
# where this may mount one (root), else a file size limit (ulimit -f).
# Usage: tools/writer-faults.sh BUILD_DIR [ROUNDS]
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-20}
bin=$build/bin
work=$(mktemp -d /tmp/varelo-writer-faults.XXXXXX)
full=$work/full
mounted=0
cleanup() {
    [ "$mounted" = 1 ] && umount "$full" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
cli() { "$bin/varelo-cli" "$@"; }
faults=0
fail() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}
# The writers' temporary files and pair notes in a folder.
leftovers() { find "$1" -maxdepth 1 -name '.*.~*' | wc -l; }
# A pause of 20 to 1000 ms.
pause() { sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.02 + (r % 980) / 1000 }')"; }

"$bin/logger-sim" generate --function A --intervals 2016 --output "$work/week.VXM" >/dev/null
cli limits default --output "$work/limits.gwd" >/dev/null
prints=0
cli print table-summary "$work/week.VXM" --output "$work/probe.pdf" >/dev/null 2>&1 && prints=1

echo "== killed writers: $rounds rounds each, killed after 20-1000 ms"
writers=("export database $work/week.VXM --output $work/kill/db.sqlite --force"
         "export pqdif $work/week.VXM --output $work/kill/w.pqd --force")
[ "$prints" = 1 ] && writers+=("report $work/week.VXM --output $work/kill/r.pdf --force")
for signal in KILL TERM; do
    for writer in "${writers[@]}"; do
        left=0 damaged=0
        rm -rf "$work/kill" && mkdir -p "$work/kill"
        target=$(awk '{ for (i = 1; i <= NF; ++i) if ($i == "--output") print $(i + 1) }' <<<"$writer")
        for _ in $(seq "$rounds"); do
            # The program itself in the background, not a shell around it: the signal is its.
            # shellcheck disable=SC2086
            "$bin/varelo-cli" $writer >/dev/null 2>&1 &
            pid=$!
            pause
            kill -"$signal" "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            if [ "$signal" = TERM ]; then
                left=$((left + $(leftovers "$work/kill")))
            fi
            if [ -e "$target" ] && ! [ -s "$target" ]; then damaged=$((damaged + 1)); fi
        done
        words=${writer%% "$work"*}
        if [ "$signal" = KILL ]; then
            before=$(leftovers "$work/kill")
            # Any later writer in the folder clears what killed ones left.
            cli limits default --output "$work/kill/after.gwd" --force >/dev/null
            after=$(leftovers "$work/kill")
            echo "SIGKILL  $words: leftovers $before before the next writer, $after after; damaged targets $damaged"
            [ "$after" = 0 ] || fail "$words left $after temporaries past the next writer"
        else
            echo "SIGTERM  $words: leftovers after the signal $left; damaged targets $damaged"
            [ "$left" = 0 ] || fail "$words left $left temporaries after SIGTERM"
        fi
        [ "$damaged" = 0 ] || fail "$words left $damaged damaged targets"
    done
done

echo "== derive killed between and around its two renames: $rounds rounds"
mkdir -p "$work/derive"
# Derived files come from 5-minute intervals: two days of them.
"$bin/logger-sim" generate --function A --intervals 576 --interval 300 \
    --output "$work/derive/week.VXM" >/dev/null
# Two generations of the pair: the whole two days, and the first day.
generation() {
    local period=()
    [ "$1" = day ] && period=(--from 2024-01-01 --to 2024-01-02)
    exec "$bin/varelo-cli" derive "$work/derive/week.VXM" "${period[@]}" >/dev/null 2>&1
}
signature() { cat "$work"/derive/*10min* "$work"/derive/*15min* 2>/dev/null | sha256sum | cut -c1-16; }
(generation whole) && whole=$(signature)
(generation day) && day=$(signature)
mixed=0
for n in $(seq "$rounds"); do
    which=whole
    [ $((n % 2)) = 0 ] && which=day
    (generation "$which") &
    pid=$!
    pause
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cli limits default --output "$work/derive/after.gwd" --force >/dev/null  # the next writer
    now=$(signature)
    [ "$now" = "$whole" ] || [ "$now" = "$day" ] || mixed=$((mixed + 1))
done
echo "derive: pairs of two generations after a kill and the next writer: $mixed of $rounds"
[ "$mixed" = 0 ] || fail "derive left $mixed mixed pairs"

echo "== a full disk"
mkdir -p "$full"
if mount -t tmpfs -o size=600k tmpfs "$full" 2>/dev/null; then
    mounted=1
    echo "a tmpfs of 600 KiB"
    limit=()
else
    echo "no tmpfs (not root): a file size limit of 600 KiB"
    limit=(ulimit -f 600)
fi
echo "an earlier file" >"$full/kept.ASC"
mkdir -p "$full/config/Orbant"
# Filled to the last byte.
[ "$mounted" = 1 ] && head -c 700000 /dev/urandom >"$full/ballast" 2>/dev/null
full_writers=("export ascii intervals $work/week.VXM --all-channels --output $full/kept.ASC --force"
              "export database $work/week.VXM --output $full/new.sqlite"
              "export pqdif $work/week.VXM --output $full/new.pqd"
              "export spanish $work/week.VXM --output $full/new.ASC")
[ "$prints" = 1 ] && full_writers+=("print table-summary $work/week.VXM --output $full/new.pdf")
for writer in "${full_writers[@]}"; do
    words=${writer%% "$work"*}
    # shellcheck disable=SC2086
    out=$( (trap '' XFSZ; "${limit[@]:-true}"; cli $writer) 2>&1)
    status=$?
    echo "$words: exit $status: $(tail -n1 <<<"$out")"
    [ "$status" = 1 ] || fail "$words on a full disk exited $status"
done
[ "$(cat "$full/kept.ASC")" = "an earlier file" ] || fail "the earlier file was damaged"
ls "$full"/new.* >/dev/null 2>&1 && fail "a half output is on the full disk"
[ "$(leftovers "$full")" = 0 ] || fail "temporaries left on the full disk"
if [ "$mounted" = 1 ]; then
    out=$(XDG_CONFIG_HOME=$full/config cli job templates --set A "$work/mine.aua" 2>&1)
    status=$?
    echo "job templates --set: exit $status: $(tail -n1 <<<"$out")"
    [ "$status" = 1 ] || fail "a settings write on a full disk exited $status"
fi

echo "== programs changing one measurement at once: $rounds rounds of texts, texts and transformer"
cp "$work/week.VXM" "$work/shared.VXM"
lost=0
for n in $(seq "$rounds"); do
    cli texts "$work/shared.VXM" --title "1=Title$n" >/dev/null 2>&1 &
    cli texts "$work/shared.VXM" --text "2=Text$n" >/dev/null 2>&1 &
    cli transformer "$work/shared.VXM" --phase "$((100 + n))/5" >/dev/null 2>&1 &
    wait
    shown=$(cli texts "$work/shared.VXM")
    grep -q "Title$n" <<<"$shown" || lost=$((lost + 1))
    grep -q "Text$n" <<<"$shown" || lost=$((lost + 1))
    shown=$(cli transformer "$work/shared.VXM" 2>/dev/null)
    grep -q "phase: $((100 + n))/5" <<<"$shown" || lost=$((lost + 1))
done
echo "lost changes: $lost of $((3 * rounds))"
[ "$lost" = 0 ] || fail "$lost changes lost"

echo "== two writers of one new output at once: $rounds rounds"
both=0
for _ in $(seq "$rounds"); do
    rm -f "$work/race.gwd"
    cli limits default --output "$work/race.gwd" >/dev/null 2>&1 &
    a=$!
    cli limits default --output "$work/race.gwd" >/dev/null 2>&1 &
    b=$!
    wait "$a"
    sa=$?
    wait "$b"
    sb=$?
    [ "$sa" = 0 ] && [ "$sb" = 0 ] && both=$((both + 1))
done
echo "rounds where both said they wrote it: $both of $rounds"
[ "$both" = 0 ] || fail "$both rounds replaced an output silently"

echo "== $faults faults"
[ "$faults" = 0 ]
