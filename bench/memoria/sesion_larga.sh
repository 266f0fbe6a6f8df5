#!/usr/bin/env bash
# The program's memory over a long working session, driven as a user drives it
# (real keys and clicks, Spanish locale) on a screen of its own (Xvfb and
# openbox on display :$PANTALLA, 77 unless given). Two kinds of cycle on the
# example network:
#   fijo       "Cerrar red", "Abrir red" (the file dialog), "Calcular",
#              "Listado numérico...", the two legends (F11, F12) shown and closed;
#   evolucion  the clock button, 12 hourly intervals, "Patrones" accepted,
#              "Ejecutar", the state browser, "Resultados en evolución...", a
#              node's column chosen, "Ver Gráfico", and the three windows closed.
# After every cycle, once the program is idle: the resident memory (VmRSS,
# RssAnon), and from a probe preloaded into it the live heap, the heap glibc
# keeps free, the picture cache and the widgets alive. At the end the picture
# cache is emptied and the free heap given back, each measured again, and the
# growth per cycle over the last ten of each kind is printed.
#   BUILD_DIR=$PWD/build-rel bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release
#   BUILD_DIR=$PWD/build-rel bash bench/memoria/sesion_larga.sh [fijos [evoluciones]]
# (16 of each unless given; RelWithDebInfo serves as well, and names the
# callers under a profiler). ENVOLTURA="heaptrack -o /tmp/sesion" runs the
# program under a profiler; the probe then stays out.
set -uo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
B=${BUILD_DIR:?BUILD_DIR: the build folder (RelWithDebInfo or Release)}
RED=${RED:-$B/share/ombrex/ejemplos/ejemplo.red}
N=${1:-16}
M=${2:-16}
ENVOLTURA=${ENVOLTURA:-}
for h in Xvfb openbox xdotool; do
  command -v "$h" >/dev/null || { echo "Falta $h" >&2; exit 2; }
done
trabajo=$(mktemp -d)
servidor= gestor= lanzado= pid=
termina() {
  # The program ends on the signal, as it stands: a profiler keeps what it held.
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$lanzado" ] && wait "$lanzado" 2>/dev/null
  [ -n "$gestor" ] && kill "$gestor" 2>/dev/null
  [ -n "$servidor" ] && kill "$servidor" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$trabajo"
}
trap termina EXIT

export DISPLAY=:${PANTALLA:-77}
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >"$trabajo/xvfb.log" 2>&1 &
servidor=$!
sleep 1
openbox >"$trabajo/openbox.log" 2>&1 &
gestor=$!
sleep 1

# The probe, built for this machine's Qt; without it only the resident memory.
sonda=
if [ -z "$ENVOLTURA" ] && g++ -O2 -shared -fPIC -std=c++17 -o "$trabajo/sonda.so" "$aqui/sonda_memoria.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets 2>/dev/null) -lpthread 2>"$trabajo/sonda.log"; then
  sonda=$trabajo/sonda.so
fi
export SONDA_PETICION=$trabajo/peticion SONDA_RESPUESTA=$trabajo/respuesta
export HOME=$trabajo/home OMBREX_WORK_DIR=$trabajo/trabajo XDG_DATA_HOME=$trabajo/datos
export LANG=es_ES.UTF-8 LC_NUMERIC=es_ES.UTF-8
unset LC_ALL QT_QPA_PLATFORM
mkdir -p "$HOME"

env ${sonda:+LD_PRELOAD=$sonda} $ENVOLTURA "$B/bin/ombrex" "$RED" >"$trabajo/programa.log" 2>&1 &
lanzado=$!
# The process measured runs the program and is the one launched here (env
# gives way to it) or, under a profiler, a descendant of it: on a shared
# machine another process of the same name is not this session's.
programa=$(readlink -f "$B/bin/ombrex")
del_lanzado() {
  local cola=("$lanzado") p
  while [ ${#cola[@]} -gt 0 ]; do
    p=${cola[0]}
    cola=("${cola[@]:1}")
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$programa" ] && { echo "$p"; return; }
    cola+=($(pgrep -P "$p"))
  done
}
for _ in $(seq 150); do
  pid=$(del_lanzado)
  [ -n "$pid" ] && break
  sleep 0.2
done
[ -n "$pid" ] || { echo "El programa no arranca" >&2; exit 1; }

ventana() { timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
sin_ventana() {
  for _ in $(seq 150); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  echo "Sigue abierta: $1" >&2
}
activa() {
  local w
  w=$(ventana "$1")
  [ -n "$w" ] && xdotool windowactivate --sync "$w"
}
cierra() {
  local w
  w=$(ventana "$1")
  [ -n "$w" ] || { echo "No aparece: $1" >&2; return; }
  xdotool windowactivate --sync "$w" key alt+F4
  sin_ventana "$1"
}
quieto() {
  # Idle: its processor time stops moving.
  local a b
  for _ in $(seq 50); do
    a=$(awk '{print $14+$15}' "/proc/$pid/stat")
    sleep 0.3
    b=$(awk '{print $14+$15}' "/proc/$pid/stat")
    [ "$a" = "$b" ] && return
  done
}
pregunta() {
  rm -f "$SONDA_RESPUESTA"
  echo "$1" >"$SONDA_PETICION"
  for _ in $(seq 100); do
    [ -s "$SONDA_RESPUESTA" ] && { cat "$SONDA_RESPUESTA"; return; }
    sleep 0.05
  done
}
mide() {
  quieto
  local extra=
  # The probe first: what it is asked to do shows in the figures read after it.
  [ -n "$sonda" ] && extra=" $(pregunta "${3:-info}")"
  printf '%s %d rss_kB=%d anon_kB=%d%s\n' "$1" "$2" \
    "$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")" "$(awk '/^RssAnon/{print $2}' "/proc/$pid/status")" "$extra"
}

principal="^OMBREX 1.2"
ciclo_fijo() {
  activa "$principal"
  xdotool key alt+f; sleep 0.3; xdotool key a # "Cerr&ar red"
  ventana "^OMBREX\$" >/dev/null
  xdotool key ctrl+o
  ventana "^Abrir red\$" >/dev/null
  sleep 0.3
  xdotool key ctrl+a; xdotool type --delay 2 "$RED"; xdotool key Return
  sin_ventana "^Abrir red\$"
  ventana "^OMBREX 1.2 - " >/dev/null
  quieto
  activa "$principal"; xdotool key ctrl+e; quieto
  activa "$principal"; xdotool key alt+r; sleep 0.3; xdotool key Return # "Listado numérico..."
  ventana "^Resultados\$" >/dev/null
  activa "$principal"; xdotool key F11; ventana "^Nodos\$" >/dev/null
  activa "$principal"; xdotool key F12; ventana "^Elementos\$" >/dev/null
  cierra "^Nodos\$"
  cierra "^Elementos\$"
}
ciclo_evolucion() {
  activa "$principal"
  xdotool mousemove 517 56 click 1 # the clock button of the main tool bar
  ventana "^Evolucion Temporal\$" >/dev/null
  sleep 0.3
  xdotool key alt+t Tab ctrl+a; xdotool type 12
  xdotool key alt+p; ventana "^Patrones de apertura\$" >/dev/null; sleep 0.3
  xdotool key Return; sin_ventana "^Patrones de apertura\$"
  activa "^Evolucion Temporal\$"; xdotool key Return # "Ejecutar"
  ventana "^Evolución temporal\$" >/dev/null
  quieto
  activa "$principal"; xdotool key alt+r; sleep 0.3; xdotool key Down Return # "Resultados en evolución..."
  local t X Y WINDOW SCREEN WIDTH HEIGHT
  t=$(ventana "^Tablas para gráficos\$")
  sleep 0.3
  # The first node's column chosen with a click, then "&Ver Gráfico".
  eval "$(xdotool getwindowgeometry --shell "$t")"
  for _ in 1 2 3; do
    xdotool mousemove $((X + 144)) $((Y + 124)); sleep 0.3; xdotool click 1; sleep 0.3
    xdotool windowactivate --sync "$t" key alt+v
    [ -n "$(timeout 5 xdotool search --sync --onlyvisible --name "^Gráfico de Evolución Temporal.\$" 2>/dev/null)" ] && break
    xdotool key Return; sleep 0.3 # "No existen datos seleccionados": accepted, clicked again
  done
  quieto
  cierra "^Gráfico de Evolución Temporal.\$"
  cierra "^Tablas para gráficos\$"
  cierra "^Evolución temporal\$"
}

salida=$trabajo/ciclos.txt
ventana "^OMBREX 1.2 - " >/dev/null
{
  mide inicio 0
  for i in $(seq "$N"); do ciclo_fijo; mide fijo "$i"; done
  for i in $(seq "$M"); do ciclo_evolucion; mide evolucion "$i"; done
  if [ -n "$sonda" ]; then
    mide cache_vaciada 0 vacia
    mide heap_devuelto 0 trim
  fi
} | tee "$salida"

# Growth per cycle over the last ten of each kind (or all but the first).
for tipo in fijo evolucion; do
  awk -v t="$tipo" '
    $1 == t { n++; for (i = 3; i <= NF; i++) { split($i, kv, "="); v[n, kv[1]] = kv[2]; if (n == 1) k[++nk] = kv[1] } }
    END {
      if (n < 2) exit
      a = n > 10 ? n - 10 : 1
      printf "%s, ciclos %d a %d, por ciclo:", t, a, n
      for (j = 1; j <= nk; j++) if (k[j] ~ /_kB$/) printf " %s %+.1f", k[j], (v[n, k[j]] - v[a, k[j]]) / (n - a)
      printf "\n"
    }' "$salida"
done
