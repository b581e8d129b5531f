#!/usr/bin/env bash
# A fuzzing campaign: scripts/fuzz.sh TARGET [SECONDS] runs the libFuzzer program of TARGET
# (proplist, restore or manager) for SECONDS (default 600) over a working copy of its seed corpus in
# build/fuzz-work/TARGET. Inputs that break a rule land in build/fuzz-work/findings-TARGET; keep each
# one in tests/data/fuzz/TARGET, where the replay test runs it in every build.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: scripts/fuzz.sh proplist|restore|manager [SECONDS]}
seconds=${2:-600}
case "$target" in
proplist | restore) maxlen=16384 ;;
manager) maxlen=32768 ;;
*) echo "unknown target: $target" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
    echo "the fuzzers need clang with libFuzzer (Debian: apt-get install clang)" >&2
    exit 1
fi
bash scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${target}_fuzzer"

work=build/fuzz-work
mkdir -p "$work/$target" "$work/findings-$target"
cp -n fuzz/corpus/"$target"/* "$work/$target"/ 2>/dev/null || true
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    "build/fuzz/fuzz/${target}_fuzzer" "$work/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$maxlen" -artifact_prefix="$work/findings-$target/" -print_final_stats=1
