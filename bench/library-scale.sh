#!/usr/bin/env bash
# The measurement library at scale: N generated week files (default 1000) added with 2 workers
# against one "varelo-cli evaluate" per file in a loop, "library report" over them, and the
# store's size per file, on SQLite and on a throwaway PostgreSQL server. Prints figures; asserts
# nothing. Not part of ./run test: it writes about 2 GB and runs for minutes.
# Usage: bench/library-scale.sh [BUILD-FOLDER] [FILES]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
files=${2:-1000}
cli=$build/bin/varelo-cli
sim=$build/bin/logger-sim
work=$(mktemp -d /tmp/varelo-bench-XXXXXX)
chmod 755 "$work"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
    [ -f "$work/pg/data/postmaster.pid" ] && as_owner "$pgbin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.1f files/s (%.1f s)", n / s, s }'; }
# The median wall time of five runs of a command, in milliseconds.
median_ms() {
    local times=()
    for _ in 1 2 3 4 5; do
        local t0 t1
        t0=$(now); "$@" >/dev/null; t1=$(now)
        times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

echo "== $files week files (1008 intervals of 10 min, function A, 50 sites)"
mkdir -p "$work/weeks"
for n in $(seq 1 "$files"); do
    "$sim" generate --function A --intervals 1008 --seed "$n" --job-text "1=Site $((n % 50))" --job-text 5=Bench \
        --job-text 6=Week --output "$work/weeks/week$n.VXM" >/dev/null
done
du -sh "$work/weeks" | cut -f1 | sed 's/^/files on disk: /'

t0=$(now)
for f in "$work"/weeks/*.VXM; do "$cli" evaluate "$f" >/dev/null; done
t1=$(now)
echo "varelo-cli evaluate, one process per file: $(rate "$files" "$(echo "$t1 - $t0" | bc)")"

sqlite=$work/library.sqlite
t0=$(now)
"$cli" library add "$work/weeks" --jobs 2 --store "$sqlite" >/dev/null
t1=$(now)
echo "library add --jobs 2, SQLite: $(rate "$files" "$(echo "$t1 - $t0" | bc)")"
"$cli" library list --store "$sqlite" | tail -1
echo "SQLite store: $(stat -c %s "$sqlite") bytes, $(( $(stat -c %s "$sqlite") / files )) bytes per week file"
echo "library report, SQLite: $(median_ms "$cli" library report --store "$sqlite") ms (median of 5, whole program)"
echo "for comparison, an empty list: $(median_ms "$cli" library list --site no-such-site --store "$sqlite") ms"

if [ -z "$pgbin" ]; then
    echo "PostgreSQL server programs not installed: PostgreSQL figures skipped"
    exit 0
fi
mkdir -p "$work/pg"
[ "$(id -u)" -eq 0 ] && chown postgres "$work/pg"
as_owner "$pgbin/initdb" -D "$work/pg/data" --auth=trust -U varelo -E UTF8 --locale=C >/dev/null
as_owner "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$work/pg'" start >/dev/null
pg="postgresql://varelo@/postgres?host=$work/pg"
t0=$(now)
"$cli" library add "$work/weeks" --jobs 2 --store "$pg" >/dev/null
t1=$(now)
echo "library add --jobs 2, PostgreSQL: $(rate "$files" "$(echo "$t1 - $t0" | bc)")"
"$cli" library list --store "$pg" | tail -1
size=$(psql -At "$pg" -c "SELECT pg_database_size(current_database())")
echo "PostgreSQL store: $size bytes, $(( size / files )) bytes per week file"
echo "library report, PostgreSQL: $(median_ms "$cli" library report --store "$pg") ms (median of 5, whole program)"
