#!/usr/bin/env bash
# The package as a user gets it: installed from a build tree into a temporary prefix (headers under
# include/orvworkspace, libraries, the CMake package with its version file, the pkg-config file),
# then the examples configured and built from outside the source tree with find_package, and
# hello_host built again with pkg-config alone. Each hello_host runs headless twice: the first run
# saves its default arrangement, the second restores it and saves the same document again.
# Usage: package_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
pc="$(find "$work/prefix" -name orvworkspace.pc | head -1)"
[ -n "$pc" ] || fail "no orvworkspace.pc installed"
libdir="$(dirname "$(dirname "$pc")")"
for file in include/orvworkspace/workspace/Workspace.h include/orvworkspace/hosting/Host.h \
            share/doc/orvworkspace/LICENSE; do
    [ -e "$work/prefix/$file" ] || fail "not installed: $file"
done
for file in cmake/orvworkspace/orvworkspaceConfig.cmake cmake/orvworkspace/orvworkspaceConfigVersion.cmake; do
    [ -e "$libdir/$file" ] || fail "not installed: $libdir/$file"
done
if [ -n "$(find "$work/prefix/include" -path "*/internal/*")" ]; then
    fail "internal headers were installed"
fi

# Away from the source tree, as a user's project is.
cp -r "$source/examples" "$work/examples"
cmake -S "$work/examples" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_BUILD_TYPE=Debug >"$work/configure.log" || { cat "$work/configure.log"; fail "find_package failed"; }
cmake --build "$work/build" >"$work/build.log" || { cat "$work/build.log"; fail "the examples did not build"; }

# A request for a later minor version is refused.
mkdir "$work/later"
cat >"$work/later/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(later LANGUAGES CXX)
find_package(orvworkspace 0.3 CONFIG REQUIRED)
CMAKE
if cmake -S "$work/later" -B "$work/later/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null 2>&1; then
    fail "find_package(orvworkspace 0.3) accepted version 0.2"
fi

# Twice each: the first run saves its default arrangement, the second restores it.
twice() {
    local program="$1" layout="$2"
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$layout"
    [ -s "$layout" ] || fail "$program saved no arrangement"
    for type in editor browser mixer; do
        grep -q "<ustring>$type</ustring>" "$layout" || fail "$program saved no $type panel"
    done
    cp "$layout" "$layout.first"
    # The arrangement as left by the person: the browser and the mixer change places (in the file).
    # The next run must restore that, not build its default again, and save it unchanged.
    sed -e 's|<ustring>browser</ustring>|<ustring>SWAP</ustring>|g' \
        -e 's|<ustring>mixer</ustring>|<ustring>browser</ustring>|g' \
        -e 's|<ustring>SWAP</ustring>|<ustring>mixer</ustring>|g' "$layout.first" >"$layout.edited"
    cp "$layout.edited" "$layout"
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$layout"
    cmp -s "$layout.edited" "$layout" || fail "$program did not restore the arrangement it was left with"
    cmp -s "$layout.first" "$layout" && fail "$program saved its default again"
    return 0
}
twice "$work/build/hello_host" "$work/cmake-layout.xml"

# The manager's example: the built-ins listed, Review laid out and kept as the user's copy.
listed="$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/build/workspaces_host" "$work/prefs" Review)" \
    || fail "workspaces_host failed"
[ "$listed" = "$(printf 'Editing\nReview (current)')" ] || fail "workspaces_host listed: $listed"
grep -lq "<ustring>notes</ustring>" "$work"/prefs/SavedWorkspaces/*.xml || fail "Review was not kept"
if env -u DISPLAY -u WAYLAND_DISPLAY "$work/build/workspaces_host" "$work/prefs" Nowhere 2>/dev/null; then
    fail "workspaces_host opened a workspace that does not exist"
fi

export PKG_CONFIG_PATH="$(dirname "$pc")"
# shellcheck disable=SC2046
c++ -o "$work/hello_pc" "$work/examples/hello_host/main.cpp" $(pkg-config --cflags --libs orvworkspace) \
    || fail "hello_host did not build with pkg-config"
twice "$work/hello_pc" "$work/pc-layout.xml"
cmp -s "$work/cmake-layout.xml" "$work/pc-layout.xml" || fail "the two builds saved different arrangements"
echo "installed, found, built and run: find_package and pkg-config"
