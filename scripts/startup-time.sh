#!/usr/bin/env bash
# Times Orvessa's start to a shown window and exit against a bare Qt main
# window, as whole processes under one Xvfb server, alternating the programs.
#   bash scripts/startup-time.sh [runs] [build folder]
# Defaults: 15 runs, build-rel (configured as a Release build if missing).
# "later start" opens the data folder an earlier start created (the usual
# case); "first start" gets a fresh folder each run, so it also copies the
# template database into place.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build-rel}

if [ -z "${STARTUP_TIME_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || bash scripts/deps.sh xvfb xauth
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVESSA_BUILD_TESTS=OFF >/dev/null
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" ||
    echo "warning: $build is not a Release build" >&2
  cmake --build "$build" --target orvessa bare_window >/dev/null
  STARTUP_TIME_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$runs" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVESSA_EXIT_AFTER_START=1 ORVESSA_MESSAGES_TO_STDERR=1
orvessa="$build/ui/app/orvessa"
bare="$build/bench/bare_window"

# Milliseconds one command takes, start to exit.
elapsed() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; echo "failed: $*" >&2; exit 1; }
  local t1=$EPOCHREALTIME
  awk -v a="${t0/,/.}" -v b="${t1/,/.}" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

# The later start's folder, made by one untimed start; one untimed run of
# each also fills the file cache.
ORVESSA_DATA_DIR="$work/data" "$orvessa" >/dev/null 2>&1
"$bare" >/dev/null 2>&1

: >"$work/bare" ; : >"$work/later" ; : >"$work/first"
for ((i = 1; i <= runs; i++)); do
  elapsed "$bare" >>"$work/bare"
  ORVESSA_DATA_DIR="$work/data" elapsed "$orvessa" >>"$work/later"
  ORVESSA_DATA_DIR="$work/fresh$i" elapsed "$orvessa" >>"$work/first"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
summary() {
  sort -n "$2" | awk -v name="$1" -v med="$(median "$2")" \
    '{ v[NR] = $1 } END { printf "%-22s min %7.1f  median %7.1f  max %7.1f ms\n", name, v[1], med, v[NR] }'
}
echo "$runs runs each, alternating, under one Xvfb server"
summary "bare window" "$work/bare"
summary "Orvessa, later start" "$work/later"
summary "Orvessa, first start" "$work/first"
awk -v o="$(median "$work/later")" -v b="$(median "$work/bare")" -v f="$(median "$work/first")" \
  'BEGIN { printf "ratio of medians: later start %.2f x, first start %.2f x\n", o / b, f / b }'
