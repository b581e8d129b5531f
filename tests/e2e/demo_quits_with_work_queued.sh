#!/bin/sh
# The demo quits promptly while a sub-executor still holds 24 one-second items: what waits is
# dropped at exit and only the item at work finishes. The tour's own time is measured without the
# command and taken off.
set -eu
demo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'menu Diagnostics\n' > "$work/plain.txt"
printf 'menu Diagnostics\nconsole thread.subexecutor 1\n' > "$work/busy.txt"
now() { date +%s%N; }
start=$(now)
"$demo" --headless --script "$work/plain.txt" --out "$work/plain" > /dev/null
plain=$(( $(now) - start ))
start=$(now)
"$demo" --headless --script "$work/busy.txt" --out "$work/busy" > /dev/null
busy=$(( $(now) - start ))
extra_ms=$(( (busy - plain) / 1000000 ))
echo "the tour alone: $(( plain / 1000000 )) ms; with 25 one-second items queued: $(( busy / 1000000 )) ms (${extra_ms} ms more)"
# The item at work waits at least a second: less means the command never ran.
if [ "$extra_ms" -lt 800 ]; then
    echo "the busy run was only ${extra_ms} ms longer: did thread.subexecutor run?" >&2
    exit 1
fi
if [ "$extra_ms" -ge 2000 ]; then
    echo "the demo took ${extra_ms} ms longer to quit with work queued (at most 2000 allowed)" >&2
    exit 1
fi
