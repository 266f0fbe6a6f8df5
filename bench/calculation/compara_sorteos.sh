#!/usr/bin/env bash
# The chained draw series of two whole builds (program and solver library),
# each build's own bench_sorteos, run in turn `veces` times (default 11) with
# the order swapped every time: each one's median processor time per pass
# (µs) and the ratio of the second to the first. The machine's other work
# shows as spread between runs rather than as a difference.
#   bench/calculation/compara_sorteos.sh build-antes build-despues [veces] [filtro] [filtro-despues]
# (filtro: the benchmark, BM_SeriesVorsol unless given; filtro-despues: the
# second build's, the same unless given, e.g. BM_SeriesVorsolSinComprobar
# against a build that had no check after every success.)
set -euo pipefail
antes=$1 despues=$2 veces=${3:-11} filtro=${4:-BM_SeriesVorsol}
filtro_despues=${5:-$filtro}
declare -A tiempos ronda
razones=""
for ((i = 0; i < veces; i++)); do
    if ((i % 2 == 0)); then orden=("$antes" "$despues"); else orden=("$despues" "$antes"); fi
    for b in "${orden[@]}"; do
        f=$filtro; [[ $b == "$despues" ]] && f=$filtro_despues
        us=$("$b/bin/bench_sorteos" --benchmark_filter="^$f\$|^$f/" --benchmark_format=csv 2>/dev/null |
            awk -F, 'NR > 1 && $1 ~ /'"$f"'/ { print $4; exit }')
        tiempos[$b]+="$us "
        ronda[$b]=$us
    done
    razones+="$(awk -v a="${ronda[$antes]}" -v d="${ronda[$despues]}" 'BEGIN { printf "%.4f", d / a }') "
done
mediana() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ma=$(echo "${tiempos[$antes]}" | mediana)
md=$(echo "${tiempos[$despues]}" | mediana)
echo "$filtro against $filtro_despues, processor time of the series (ms; at 1 000 passes, µs a pass), $veces runs each:"
echo "  $antes: median $ma  (${tiempos[$antes]})"
echo "  $despues: median $md  (${tiempos[$despues]})"
awk -v a="$ma" -v d="$md" 'BEGIN { printf "  ratio second / first: %.3f\n", d / a }'
# Each round's two runs are taken one after the other: the median of the
# rounds' ratios holds up better than the ratio of the medians where the
# machine's load moves during the runs.
echo "  ratio round by round: median $(echo "$razones" | mediana)  ($razones)"
