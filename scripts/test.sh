#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh" --pruebas
dir=${BUILD_DIR:-$here/build-test}
BUILD_DIR="$dir" bash "$here/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DOMBREX_SANITIZE=ON -DOMBREX_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
# The tests run under the Spanish locale, as users run the program: a Spanish
# desktop sets LANG, the program's launcher LC_NUMERIC. LC_ALL would override both.
unset LC_ALL
export LANG=es_ES.UTF-8 LC_NUMERIC=es_ES.UTF-8
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every test removes what it made in the temporary folder, passing or failing:
# the run gets a fresh temporary folder of its own (open to all, as the
# system's is: some tests drop to another user), and anything left in it once
# every test has ended fails the run.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ombrex_pruebas.XXXXXX")
# A relative TMPDIR names a folder below this one; the script and the tests
# work from other folders, so the path is made absolute here.
case $scratch in /*) ;; *) scratch=$PWD/$scratch ;; esac
trap 'rm -rf "$scratch"' EXIT
chmod 1777 "$scratch"
export TMPDIR=$scratch
cd "$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 600

# ctest runs one test per process; the window test programs also run once whole
# (side by side, each in its work folder, a hang cut at an hour: the largest
# takes 18 minutes on a machine busy with other builds), so a test
# that passes only alone (state left behind by another, a crash at exit) fails here.
entero() {
    local n
    n=$(basename "$1")
    if (cd "$dir/testwork/$n" && timeout 3600 "$1" >entero.log 2>&1); then
        echo "$n whole: ok"
    else
        tail -n 60 "$dir/testwork/$n/entero.log"
        echo "$n whole: FAILED ($dir/testwork/$n/entero.log)"
        return 1
    fi
}
export -f entero
export dir
ls "$dir"/bin/test_*_ui "$dir/bin/test_map_calculo" 2>/dev/null |
    xargs -r -P"$(nproc)" -I{} bash -c 'entero "$1"' _ {}

restos=$(cd "$scratch" && find . -mindepth 1 | sort)
if [[ -n $restos ]]; then
    echo "The tests left this in the temporary folder:"
    echo "$restos" | head -n 200
    exit 1
fi
