#!/usr/bin/env bash
# orvws validate on every malformed document: each is reported unreadable on one line naming the
# file, the run exits with status 2, and nothing crashes. dump of one says why on stderr, status 2.
# Usage: malformed_corpus.sh ORVWS FOLDER
set -uo pipefail
orvws="$1"
folder="$2"
files=("$folder"/*.xml)
output="$("$orvws" validate "${files[@]}")"
status=$?
[ "$status" -eq 2 ] || { echo "validate exited $status, not 2"; echo "$output"; exit 1; }
[ "$(printf '%s\n' "$output" | wc -l)" -eq "${#files[@]}" ] || { echo "not one line per file:"; echo "$output"; exit 1; }
for file in "${files[@]}"; do
    # Not a pipe into grep -q: grep stops at the first match, the writer then dies of SIGPIPE, and
    # pipefail would count that as no match.
    grep -qF "$file: unreadable: " <<<"$output" || { echo "no verdict for $file"; echo "$output"; exit 1; }
done
err="$(mktemp)"
"$orvws" dump "${files[0]}" >/dev/null 2>"$err"
status=$?
grep -qF "${files[0]}" "$err" || { echo "dump did not name the file:"; cat "$err"; rm -f "$err"; exit 1; }
rm -f "$err"
[ "$status" -eq 2 ] || { echo "dump of a malformed file exited $status, not 2"; exit 1; }
echo "${#files[@]} malformed documents reported unreadable"
