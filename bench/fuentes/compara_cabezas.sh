#!/usr/bin/env bash
# Compares the heads two builds of the solver wrote with bench_vorsol
# (OMBREX_BANCO_CABEZAS=<folder>): the largest difference per network, and a
# failure when one exceeds the tolerance (metres, 1e-4 unless given) or a
# network is missing from the second folder.
#   OMBREX_BANCO_CABEZAS=/tmp/antes build-antes/bin/bench_vorsol --benchmark_filter=^vorsol/
#   OMBREX_BANCO_CABEZAS=/tmp/despues build/bin/bench_vorsol --benchmark_filter=^vorsol/
#   bench/fuentes/compara_cabezas.sh /tmp/antes /tmp/despues
set -euo pipefail
antes=$1 despues=$2 tol=${3:-1e-4}
falla=0
for a in "$antes"/*.txt; do
    nombre=$(basename "$a")
    b="$despues/$nombre"
    if [[ ! -f $b ]]; then
        echo "$nombre: missing in $despues"
        falla=1
        continue
    fi
    if ! paste "$a" "$b" | awk -v tol="$tol" -v nombre="${nombre%.txt}" '
        { d = $1 - $2; if (d < 0) d = -d; if (d > m) m = d; if (NF != 2) distintos = 1 }
        END {
            printf "%-30s %d nodes, largest difference %.4f mm\n", nombre, NR, 1000 * m
            exit (distintos || m > tol)
        }'; then
        falla=1
    fi
done
exit $falla
