#!/usr/bin/env bash
# The demo on a real (virtual) X display, driven with X pointer and key events and window requests:
# - a tab dragged onto another frame's right edge makes a new frame there;
# - a tab dragged off the window floats, and dragged back onto its frame docks there again;
# - floated again, its window's close button closes it, and the keyboard still reaches the main
#   window: Escape pressed in the middle of the next drag cancels it, and released, nothing docks;
# - the ` key maximises the frame under the pointer;
# - the window follows moves and resizes made from outside (xdotool windowmove and windowsize);
# - a SIGTERM makes the demo save on its way out, and the next start puts the window back where it
#   was left;
# - the title bar's close button quits the demo, saving too;
# - on a high-density screen (ORV_SCALE=2) the window is twice as many device pixels as its logical
#   size and a click lands where the person sees it (its close button, in device pixels, quits).
# Skipped (exit 77) where xvfb-run or xdotool is missing. Usage: demo_on_display.sh path/to/orvdemo
set -euo pipefail
demo="$1"
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run or xdotool missing: skipped"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export DEMO="$demo" WORK="$work"
# The display process's libraries (X11, D-Bus, loaded and unloaded by SDL) keep allocations that no
# code of ours owns; leaks of our own code are the headless tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    set -euo pipefail
    fail() { echo "$1"; cat "$WORK/demo.log"; exit 1; }
    start() {
        rm -f "$WORK/where.txt"
        "$DEMO" "$@" --prefs "$WORK/prefs" --out "$WORK/out" --describe "$WORK/where.txt" >"$WORK/demo.log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do [ -s "$WORK/where.txt" ] && break; sleep 0.1; done
        [ -s "$WORK/where.txt" ] || fail "the demo never came up"
        grep -q "running on the display" "$WORK/demo.log" || fail "the demo did not take the display"
    }
    # Waits until the description has a line starting with the text (the screen has caught up).
    await() {
        for _ in $(seq 50); do grep -q "^$1" "$WORK/where.txt" && return 0; sleep 0.1; done
        echo "never saw: $1"; cat "$WORK/where.txt"; exit 1
    }
    # Moves the pointer in eight steps from one point to another, as a hand does.
    glide() {
        for step in 1 2 3 4 5 6 7 8; do
            xdotool mousemove $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8)); sleep 0.1
        done
    }

    start
    read -r _ _ tx ty < <(grep "^tab info " "$WORK/where.txt")
    read -r _ _ left top width height < <(grep "^frame source " "$WORK/where.txt")
    # Inside the right edge band of the source monitor, half way down.
    dx=$((left + width - 20)); dy=$((top + height / 2))
    xdotool mousemove "$tx" "$ty"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    glide "$tx" "$ty" "$dx" "$dy"
    sleep 0.3
    xdotool mouseup 1; sleep 0.5

    # The media browser floats off the window and docks back onto the project frame.
    drag_tab_to() {
        read -r _ _ fx fy < <(grep "^tab $1 " "$WORK/where.txt")
        xdotool mousemove "$fx" "$fy"; sleep 0.2
        xdotool mousedown 1; sleep 0.2
        glide "$fx" "$fy" "$2" "$3"
        sleep 0.3
        xdotool mouseup 1; sleep 0.5
    }
    drag_tab_to media 1780 700
    await "window 1 floating"
    read -r _ _ left top width height < <(grep "^frame project " "$WORK/where.txt")
    drag_tab_to media $((left + width / 2)) $((top + height / 2))
    if grep -q "^window 1 " "$WORK/where.txt"; then fail "the media browser did not dock back"; fi
    # Floated again and closed with the close button of the floating window.
    drag_tab_to media 1780 700
    await "window 1 floating"
    read -r _ _ _ left top width height < <(grep "^window 1 floating " "$WORK/where.txt")
    xdotool mousemove $((left + width - 3 - 15)) $((top + 3 + 11)); sleep 0.2
    xdotool click 1; sleep 0.5
    if grep -q "^window 1 " "$WORK/where.txt"; then fail "the floating window did not close"; fi

    # Escape in the middle of a drag: the meters, dragged onto the program monitor, stay put.
    read -r _ _ mx my < <(grep "^tab meters " "$WORK/where.txt")
    before="$(grep "^frame meters " "$WORK/where.txt")"
    read -r _ _ left top width height < <(grep "^frame program " "$WORK/where.txt")
    xdotool mousemove "$mx" "$my"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    glide "$mx" "$my" $((left + 30)) $((top + height / 2))
    sleep 0.3
    await "dragging"
    xdotool key Escape; sleep 0.3
    if grep -q "^dragging" "$WORK/where.txt"; then fail "Escape did not reach the drag"; fi
    xdotool mouseup 1; sleep 0.5
    [ "$(grep "^frame meters " "$WORK/where.txt")" = "$before" ] || fail "the cancelled drag moved the meters"

    read -r _ _ left top width height < <(grep "^frame timeline " "$WORK/where.txt")
    xdotool mousemove $((left + width / 2)) $((top + height / 2)); sleep 0.2
    xdotool key grave; sleep 0.5

    # Moved and resized from outside, the window follows.
    wid="$(xdotool search --name "^orvdemo$" | head -1)"
    [ -n "$wid" ] || fail "no window named orvdemo"
    xdotool windowmove "$wid" 200 120; sleep 0.5
    xdotool windowsize "$wid" 1400 850; sleep 0.5
    await "window 0 main 200 120 1400 850"
    kill -TERM "$pid"
    wait "$pid" || fail "the demo did not stop cleanly on SIGTERM"
    # What the first run saved (a later start does not bring a maximised frame back).
    cp "$(grep -l "<ustring>Editing</ustring>" "$WORK"/prefs/SavedWorkspaces/*.xml | head -1)" "$WORK/first.xml"

    # The next start opens the window where it was left; its close button quits, saving. It is a
    # later release whose Editing has a Captions panel: the rearranged Editing takes it beside the
    # effect controls, in front, and says so.
    start --captions
    await "window 0 main 200 120 1400 850"
    await "frame captions "
    grep -q "now has Captions, in a tab beside Effect Controls" "$WORK/demo.log" || fail "no word of the captions"
    xdotool mousemove $((200 + 1400 - 3 - 15)) $((120 + 3 + 11)); sleep 0.2
    xdotool click 1
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -TERM "$pid"; fail "the close button did not quit the demo"; fi
    wait "$pid" || fail "the demo did not stop cleanly after its close button"
'

ORV_SCALE=2 xvfb-run -a -s "-screen 0 3840x2160x24" bash -c '
    set -euo pipefail
    fail() { echo "$1"; cat "$WORK/dense.log"; exit 1; }
    "$DEMO" --prefs "$WORK/dense" --out "$WORK/out" --describe "$WORK/dense.txt" >"$WORK/dense.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do [ -s "$WORK/dense.txt" ] && break; sleep 0.1; done
    grep -q "running on the display at scale 2" "$WORK/dense.log" || fail "the demo did not take the display at scale 2"
    read -r _ _ _ left top width height < <(grep "^window 0 main " "$WORK/dense.txt")
    wid="$(xdotool search --name "^orvdemo$" | head -1)"
    geometry="$(xdotool getwindowgeometry "$wid" | grep Geometry | tr -d " ")"
    [ "$geometry" = "Geometry:$((2 * width))x$((2 * height))" ] || fail "window of $width x $height shown as $geometry"
    xdotool mousemove $((2 * (left + width - 3 - 15))) $((2 * (top + 3 + 11))); sleep 0.2
    xdotool click 1
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -TERM "$pid"; fail "a click on the close button at scale 2 missed it"; fi
    wait "$pid" || fail "the demo did not stop cleanly at scale 2"
'

saved="$(grep -l "<ustring>Editing</ustring>" "$work"/prefs/SavedWorkspaces/*.xml | head -1)"
if [ -z "$saved" ] || [ ! -s "$work/first.xml" ]; then
    echo "no saved Editing workspace"
    exit 1
fi
# Editing starts with five frames; the drop makes a sixth, for the info panel alone. The second run,
# closed by its button, saved the same frames, one of them with the captions added as a tab.
for file in "$work/first.xml" "$saved"; do
    frames="$(grep -o "<key>Frame</key>" "$file" | wc -l)"
    echo "frames saved: $frames"
    [ "$frames" -eq 6 ]
done
if grep -q "captions" "$work/first.xml" || ! grep -q "captions" "$saved"; then
    echo "the captions were not merged into the second run's Editing"
    exit 1
fi
grep -q "<key>MaxFramePath</key>" "$work/first.xml" || { echo "no frame was maximised"; exit 1; }
