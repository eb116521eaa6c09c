#!/usr/bin/env bash
# The Debian package holds the programs, their data and the desktop integration, declares the
# libraries and fonts it needs, and runs from wherever it is unpacked: its varelo-cli finds the
# shipped limit file beside itself and evaluates a generated week.
# Usage: tests/package/check-package.sh BUILD_DIR (a built release tree)
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
failures=0
fail() {
    echo "package check failed: $*" >&2
    failures=$((failures + 1))
}

rm -f "$build"/varelo_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
    cat "$build/cpack.log" >&2
    echo "package check failed: cpack -G DEB (log above)" >&2
    exit 1
fi
debs=("$build"/varelo_*_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package check failed: no single varelo_<version>_<arch>.deb in $build" >&2
    exit 1
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "varelo_${version}_${arch}.deb" ] ||
    fail "file name $(basename "$deb") is not varelo_${version}_${arch}.deb"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch, not this machine's"
[ "$(dpkg-deb -f "$deb" Package)" = varelo ] || fail "package name is not varelo"

# Debian's own checker: an error fails, warnings are shown.
if lintian_output=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1); then
    [ -n "$lintian_output" ] && echo "$lintian_output"
else
    echo "$lintian_output" >&2
    fail "lintian reports errors (above)"
fi

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/varelo ./usr/bin/varelo-cli ./usr/bin/logger-sim \
    ./usr/share/man/man1/varelo.1.gz ./usr/share/man/man1/varelo-cli.1.gz \
    ./usr/share/man/man1/logger-sim.1.gz ./usr/share/doc/varelo/changelog.gz \
    ./usr/share/bash-completion/completions/varelo-cli \
    ./usr/share/varelo/En50160-50Hz.gwd ./usr/share/varelo/IEEE519-69kV-60Hz.gwd \
    ./usr/share/varelo/VareloENG.lng \
    ./usr/share/varelo/VareloGER.lng ./usr/share/varelo/Default-ENG.aoa \
    ./usr/share/varelo/Access-template-A.ini ./usr/share/varelo/firmware/ \
    ./usr/share/applications/varelo.desktop ./usr/share/mime/packages/varelo.xml \
    ./usr/share/icons/hicolor/scalable/apps/varelo.svg ./usr/share/doc/varelo/copyright \
    ./usr/share/varelo/user-guide/index.html ./usr/share/varelo/scenarios/408b-measured-week.ini; do
    grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
# Nothing of the build or test tree belongs in it.
grep -E '/(include|lib)/|gtest|bench_|_tests$' <<<"$contents" &&
    fail "the package holds build or test files (listed above)"

depends=$(dpkg-deb -f "$deb" Depends)
for dependency in 'libqt6widgets6' 'libqt6svg6' 'libsqlite3-0' 'libpq5' 'libssl3' 'fonts-liberation2' 'fonts-wqy-microhei'; do
    grep -qE "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./triggers 2>/dev/null |
    grep -qx 'activate-noawait /usr/share/mime/packages' ||
    fail "no trigger for the MIME database"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
"$build/bin/logger-sim" generate --function A --intervals 1008 --output "$work/W.VXM" \
    >/dev/null || fail "logger-sim generate"
# The manual page renders without complaint and documents each command's options; the
# completion script knows the commands and their options.
man_warnings=$(man --warnings -l "$work/root/usr/share/man/man1/varelo-cli.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man varelo-cli warns: $man_warnings"
manual=$(MANWIDTH=200 man -l "$work/root/usr/share/man/man1/varelo-cli.1.gz" 2>/dev/null)
for text in 'export ascii intervals FILE --output OUT.ASC' '--limits FILE.GWD' 'EXIT STATUS'; do
    grep -qF -- "$text" <<<"$manual" || fail "man varelo-cli lacks '$text'"
done
# The user guide holds every picture it shows, and the desktop program's page points to it.
guide=$work/root/usr/share/varelo/user-guide
for picture in $(grep -oE 'src="[^"]+"' "$guide/index.html" | sed -E 's/src="([^"]+)"/\1/'); do
    [ -s "$guide/$picture" ] || fail "the user guide's picture $picture is not in the package"
done
MANWIDTH=200 man -l "$work/root/usr/share/man/man1/varelo.1.gz" 2>/dev/null |
    grep -qF /usr/share/varelo/user-guide/index.html || fail "man varelo does not name the user guide"
completion=$work/root/usr/share/bash-completion/completions/varelo-cli
# shellcheck disable=SC1090
replies=$(bash -c 'source "$1"; COMP_WORDS=(varelo-cli logger read --ou); COMP_CWORD=3
                   _varelo_cli; echo "${COMPREPLY[*]}"' _ "$completion")
[ "$replies" = --output ] || fail "the completion of 'logger read --ou' is '$replies'"

# A user's first start: no settings yet and no data folder named from outside.
run_cli() {
    env -u VARELO_DATA_DIR XDG_CONFIG_HOME="$work/config" "$work/root/usr/bin/varelo-cli" "$@"
}
if output=$(run_cli evaluate "$work/W.VXM" 2>&1); then
    grep -q 'En50160-50Hz.gwd' <<<"$output" ||
        fail "evaluate does not name the shipped limit file: $output"
else
    fail "the unpacked varelo-cli evaluate failed: $output"
fi
output=$(run_cli evaluate "$work/W.VXM" --json 2>&1)
grep -qF "\"limitFile\": \"$work/root/usr/share/varelo/En50160-50Hz.gwd\"" <<<"$output" ||
    fail "the unpacked varelo-cli does not take the limit file beside it: ${output:0:400}"

if [ $failures -ne 0 ]; then
    echo "package check: $failures failure(s) in $(basename "$deb")" >&2
    exit 1
fi
echo "package check: $(basename "$deb") passed"
