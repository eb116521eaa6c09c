#!/usr/bin/env bash
# The whole path on a simulated Logger: start logger-sim on a pseudo-terminal and talk to it
# with varelo-cli. Usage: tools/demo.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
scenario=$(cd "$(dirname "$0")/.." && pwd)/sim/scenarios/408b-function-A.ini
bin=$build/bin
work=$build/demo
mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config   # the demo never touches the user's own settings
link=$work/ttyLogger

"$bin/logger-sim" --link "$link" --scenario "$scenario" --log "$work/logger-commands.log" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
[ -e "$link" ] || { echo "logger-sim did not start" >&2; exit 1; }

echo "== Simulated Logger on $link (port COM1), scenario $(basename "$scenario")"
echo "== varelo-cli logger connect --port 1"
VARELO_COM1=$link "$bin/varelo-cli" logger connect --port 1 --verbose

echo
echo "== varelo-cli logger info --port 1"
VARELO_COM1=$link "$bin/varelo-cli" logger info --port 1

echo
echo "== varelo-cli logger online --seconds 3 (the recording Logger's values, once a second)"
VARELO_COM1=$link "$bin/varelo-cli" logger online --seconds 3 --port 1 \
    --channel 1011 --channel 2011 --channel 3011 --channel 2

# A second simulated Logger holding a measured week; read it out over the wire.
week_scenario=$(dirname "$scenario")/408b-measured-week.ini
week_link=$work/ttyLoggerWeek
"$bin/logger-sim" --link "$week_link" --scenario "$week_scenario" \
    --log "$work/logger-week-commands.log" &
week_sim=$!
trap 'kill $sim $week_sim 2>/dev/null; wait $sim $week_sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$week_link" ] && break; sleep 0.1; done
[ -e "$week_link" ] || { echo "logger-sim did not start" >&2; exit 1; }

measurement=$work/week-function-A.VXM
echo
echo "== varelo-cli logger read --port 1 (scenario $(basename "$week_scenario"))"
VARELO_COM1=$week_link "$bin/varelo-cli" logger read --port 1 --output "$measurement" --force
echo
echo "== varelo-cli info"
"$bin/varelo-cli" info "$measurement"
echo
echo "== varelo-cli evaluate (default EN50160 limits)"
"$bin/varelo-cli" evaluate "$measurement"

report_pdf=$work/compliance-report.pdf
echo
echo "== varelo-cli report (the compliance report: a verdict per week by the limit set's rules)"
"$bin/varelo-cli" report "$measurement" --output "$report_pdf" --force

summary_pdf=$work/graphical-summary.pdf
echo
echo "== varelo-cli print graphical-summary"
"$bin/varelo-cli" print graphical-summary "$measurement" --output "$summary_pdf" --force

echo
echo "== varelo-cli audit (the printout against the file it was made from)"
"$bin/varelo-cli" audit "$summary_pdf" --measurement "$measurement"

echo
echo "== varelo-cli itic (the events against the ITI (CBEMA) and SEMI F47 curves)"
"$bin/varelo-cli" itic "$measurement" | tail -n 12
tolerance_pdf=$work/tolerance-curve.pdf
"$bin/varelo-cli" print tolerance-curve "$measurement" --output "$tolerance_pdf" --force

timeplot_pdf=$work/timeplot.pdf
echo
echo "== varelo-cli print timeplot (the phase voltages against their 95 % band)"
"$bin/varelo-cli" print timeplot "$measurement" --output "$timeplot_pdf" --force \
    --channel 1011 --channel 2011 --channel 3011 --limit-line 1011:0

pqdif=$work/week-function-A.pqd
echo
echo "== varelo-cli export pqdif (IEEE 1159.3, for a utility's power-quality system)"
"$bin/varelo-cli" export pqdif "$measurement" --output "$pqdif" --compress --force
"$bin/varelo-cli" pqdif show "$pqdif" | sed -n "1,8p"

echo
echo "== varelo-cli limits list (the shipped limit sets) and evaluate --limit-set"
"$bin/varelo-cli" limits list
"$bin/varelo-cli" evaluate "$measurement" --limit-set IEC61000-2-2-50Hz | sed -n '5,9p'

other=$work/week-other-site.VXM
library=$work/library.sqlite
rm -f "$library"  # a fresh library each run, so it shows both weeks being added
"$bin/logger-sim" generate --function A --intervals 1008 --seed 2 --output "$other" >/dev/null 2>&1
echo
echo "== varelo-cli library add / list / report (a measurement library of two weeks)"
"$bin/varelo-cli" library add "$measurement" "$other" --store "$library"
"$bin/varelo-cli" library list --store "$library"
"$bin/varelo-cli" library report --store "$library" | sed -n "1,8p"

echo
echo "== varelo-cli compare (two weeks side by side)"
"$bin/varelo-cli" compare "$measurement" "$other" | sed -n "1,12p"

echo
echo "Files:"
echo "  measurement:                  $measurement"
echo "  compliance report (PDF):      $report_pdf"
echo "  graphical summary (PDF):      $summary_pdf"
echo "  timeplot (PDF):               $timeplot_pdf"
echo "  tolerance curves (PDF):       $tolerance_pdf"
echo "  PQDIF file:                   $pqdif"
echo "  measurement library:          $library"
echo "  commands the Logger received: $work/logger-commands.log"
