# Sourced by scripts/test and .ci/run: each stage of a run is timed and said in the log.
#   etapa NOMBRE orden...     runs the command between a heading and its time in seconds
#   omitida NOMBRE MOTIVO     says that a stage does not run on this machine, and why
# With ZANT_ETAPAS naming a file, each stage's time is also added to it, for a summary at the end.

etapa() {
  local nombre=$1 inicio=$SECONDS rc=0
  shift
  echo "== $nombre"
  "$@" || rc=$?
  local linea
  if [ "$rc" -eq 0 ]; then
    linea=$(printf '%-20s %6d s' "$nombre" $((SECONDS - inicio)))
  else
    linea=$(printf '%-20s %6d s  (falló: %d)' "$nombre" $((SECONDS - inicio)) "$rc")
  fi
  echo "== $linea"
  if [ -n "${ZANT_ETAPAS:-}" ]; then echo "$linea" >>"$ZANT_ETAPAS"; fi
  return "$rc"
}

omitida() {
  local linea
  linea=$(printf '%-20s omitido: %s' "$1" "$2")
  echo "== omitido: $1: $2"
  if [ -n "${ZANT_ETAPAS:-}" ]; then echo "$linea" >>"$ZANT_ETAPAS"; fi
}
