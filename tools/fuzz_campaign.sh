#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for a number of executions, split over worker processes
# that share one corpus folder per target, at the lowest priority.
#   tools/fuzz_campaign.sh [RUNS] [WORKERS] [TARGET...]
# RUNS (default 10000000) is each target's total, WORKERS (default 1) the processes per target.
# Inputs are kept to 4 KB and ASan skips allocation stacks, which makes the runs several times
# faster; replay a found input with build-fuzz/fuzz_NAME FILE for the full report. The input files
# go to /dev/shm when it is there. Output: fuzz-runs/NAME/{corpus,found,worker*.log}; the script
# waits for every worker and prints the executions and findings of each target.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
runs="${1:-10000000}"
workers="${2:-1}"
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_loader prefab data_asset track_layout input_script prefs_import
                                     build_list carousel_list championship_state best_times)
out="${VEXA_FUZZ_OUT:-$root/fuzz-runs}"
tmp=/tmp
[ -d /dev/shm ] && tmp=/dev/shm

seeds() {
  case "$1" in
    scene_loader) echo "fuzz/corpus/scene_loader -dict=fuzz/scene_loader.dict" ;;
    prefab) echo "assets/cars tests/data/assets/prefabs" ;;
    data_asset) echo "assets/data tests/data/assets/data" ;;
    track_layout) echo "assets/tracks tests/data/tracks" ;;
    input_script) echo "assets/scripts" ;;
    build_list) echo "-seed_inputs=assets/build.json" ;;
    carousel_list) echo "-seed_inputs=assets/data/carousel.json" ;;
    *) echo "fuzz/corpus/$1" ;;
  esac
}

pids=()
for t in "${targets[@]}"; do
  bin="$root/build-fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz_campaign: no $bin (build build-fuzz first, see README)" >&2; exit 2; }
  mkdir -p "$out/$t/corpus" "$out/$t/found"
  for i in $(seq 1 "$workers"); do
    # shellcheck disable=SC2046  # the seed list is meant to split into arguments
    TMPDIR="$tmp" ASAN_OPTIONS=malloc_context_size=0 nice -n 19 "$bin" "$out/$t/corpus" $(seeds "$t") \
      -runs=$(((runs + workers - 1) / workers)) -max_len=4096 -artifact_prefix="$out/$t/found/" \
      -print_final_stats=1 > "$out/$t/worker$i.log" 2>&1 &
    pids+=($!)
  done
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

for t in "${targets[@]}"; do
  total=$(awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }' "$out/$t"/worker*.log)
  found=$(find "$out/$t/found" -type f | wc -l)
  echo "$t: $total executions, $found found"
done
exit $status
