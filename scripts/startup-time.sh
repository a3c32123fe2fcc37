#!/usr/bin/env bash
# Times Orvessa's start to a shown window and exit against a bare Qt main
# window, as whole processes under one Xvfb server, alternating the programs.
#   bash scripts/startup-time.sh [runs] [build folder] [saved plans]
# Defaults: 15 runs, build-rel (configured as a Release build if missing),
# 126000 saved plans.
# "later start" opens the data folder an earlier start created (the usual
# case); "first start" gets a fresh folder each run, so it also copies the
# template database into place; "long history" is a later start on a
# database that also holds that many saved plans (0: not measured).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build-rel}
plans=${3:-126000}

if [ -z "${STARTUP_TIME_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || bash scripts/deps.sh xvfb xauth
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVESSA_BUILD_TESTS=OFF >/dev/null
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" ||
    echo "warning: $build is not a Release build" >&2
  cmake --build "$build" --target orvessa bare_window make_history >/dev/null
  STARTUP_TIME_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$runs" "$build" "$plans"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" ORVESSA_EXIT_AFTER_START=1 ORVESSA_MESSAGES_TO_STDERR=1
orvessa="$build/ui/app/orvessa"
bare="$build/bench/bare_window"

# One command's wall and CPU (user + system) milliseconds, start to exit.
elapsed() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >/dev/null 2>"$work/stderr"; } 2>"$work/time" ||
    { cat "$work/stderr" >&2; echo "failed: $*" >&2; exit 1; }
  awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time"
}

# The later start's folder, made by one untimed start; one untimed run of
# each also fills the file cache.
ORVESSA_DATA_DIR="$work/data" "$orvessa" >/dev/null 2>&1
"$bare" >/dev/null 2>&1
# The long history: a folder made the same way, its database given the
# saved plans (six debts, two one-offs each), then started once untimed.
if [ "$plans" -gt 0 ]; then
  ORVESSA_DATA_DIR="$work/history" "$orvessa" >/dev/null 2>&1
  "$build/bench/make_history" "$work/history/Data/Orvessa.db" "$plans"
  ORVESSA_DATA_DIR="$work/history" "$orvessa" >/dev/null 2>&1
fi

: >"$work/bare" ; : >"$work/later" ; : >"$work/first" ; : >"$work/history-times"
for ((i = 1; i <= runs; i++)); do
  elapsed "$bare" >>"$work/bare"
  ORVESSA_DATA_DIR="$work/data" elapsed "$orvessa" >>"$work/later"
  ORVESSA_DATA_DIR="$work/fresh$i" elapsed "$orvessa" >>"$work/first"
  [ "$plans" -gt 0 ] && ORVESSA_DATA_DIR="$work/history" elapsed "$orvessa" >>"$work/history-times"
done

# Median of column $2 of file $1.
median() {
  awk -v c="$2" '{ print $c }' "$1" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
summary() {
  awk '{ print $1 }' "$2" | sort -n | awk -v name="$1" -v med="$(median "$2" 1)" -v cpu="$(median "$2" 2)" \
    '{ v[NR] = $1 } END { printf "%-22s wall min %4d  median %5.1f  max %4d ms   cpu median %5.1f ms\n", name, v[1], med, v[NR], cpu }'
}
echo "$runs runs each, alternating, under one Xvfb server"
summary "bare window" "$work/bare"
summary "Orvessa, later start" "$work/later"
summary "Orvessa, first start" "$work/first"
[ "$plans" -gt 0 ] && summary "Orvessa, $plans plans" "$work/history-times"
for col in 1 2; do
  awk -v what="$([ $col = 1 ] && echo wall || echo cpu)" -v b="$(median "$work/bare" $col)" \
    -v o="$(median "$work/later" $col)" -v f="$(median "$work/first" $col)" \
    'BEGIN { printf "ratio of %s medians to the bare window: later start %.2f x, first start %.2f x\n", what, o / b, f / b }'
done
if [ "$plans" -gt 0 ]; then
  for col in 1 2; do
    awk -v what="$([ $col = 1 ] && echo wall || echo cpu)" -v o="$(median "$work/later" $col)" \
      -v h="$(median "$work/history-times" $col)" -v n="$plans" \
      'BEGIN { printf "ratio of %s medians, %d saved plans to the samples: %.2f x\n", what, n, h / o }'
  done
fi
