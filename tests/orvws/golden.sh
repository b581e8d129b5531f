#!/usr/bin/env bash
# orvws on documents the demo saved (tests/data/workspaces: a floating window, a closed frame's
# placeholder and a maximised frame; and the same workspace rearranged): its outline, its JSON, the
# check and the differences match the outputs kept beside them, and the exit statuses are right.
# Usage: golden.sh ORVWS DATA_FOLDER
set -uo pipefail
orvws="$(realpath "$1")"
cd "$2" || exit 1
failed=0
check() {
    local golden="$1" expected_status="$2"
    shift 2
    local actual status
    actual="$("$orvws" "$@")"
    status=$?
    if [ "$status" -ne "$expected_status" ]; then
        echo "orvws $*: exit status $status, not $expected_status"
        failed=1
    fi
    if ! diff -u "$golden" <(printf '%s\n' "$actual"); then
        echo "orvws $*: output differs from $golden"
        failed=1
    fi
}
check floating-maximised.dump.golden 0 dump floating-maximised.xml
check floating-maximised.json.golden 0 dump --json floating-maximised.xml
check validate.golden 0 validate -v floating-maximised.xml rearranged.xml
check diff.golden 1 diff floating-maximised.xml rearranged.xml
"$orvws" diff rearranged.xml rearranged.xml >/dev/null || { echo "a document differs from itself"; failed=1; }

# The other commands through the program itself: help, a picture, a folder report, usage errors.
grep -q "^commands:" <<<"$("$orvws" --help)" || { echo "orvws --help names no commands"; failed=1; }
for command in dump validate diff manager render; do
    grep -q "^usage: orvws $command" <<<"$("$orvws" help "$command")" || { echo "no help for $command"; failed=1; }
done
work="$(mktemp -d)"
"$orvws" render floating-maximised.xml -o "$work/picture.png" --size 1920x1080 >/dev/null \
    || { echo "render failed"; failed=1; }
[ "$(head -c 4 "$work/picture.png" | tail -c 3)" = "PNG" ] || { echo "render wrote no PNG"; failed=1; }
"$orvws" render floating-maximised.xml -o "$work/x.png" --size 0x0 2>/dev/null && { echo "render took a 0x0 screen"; failed=1; }
"$orvws" manager "$work/nowhere" >/dev/null 2>&1; [ $? -eq 2 ] || { echo "manager of no folder did not exit 2"; failed=1; }
"$orvws" frobnicate 2>/dev/null; [ $? -eq 2 ] || { echo "an unknown command did not exit 2"; failed=1; }
rm -rf "$work"
exit $failed
