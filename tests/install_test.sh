#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: the
# program, the menu entry (valid for desktop-file-validate), the manual page
# and the icons.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*" >&2; exit 1; }
[ -x "$prefix/bin/vorn" ] || fail "bin/vorn is missing"
desktop="$prefix/share/applications/vorn.desktop"
[ -f "$desktop" ] || fail "the .desktop file is missing"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
grep -qx "Name=Quil's Mandelbrot Program" "$desktop" || fail "wrong Name"
grep -qx "Categories=Graphics;" "$desktop" || fail "wrong Categories"
grep -qx "Exec=vorn" "$desktop" || fail "wrong Exec"
grep -qx "Icon=vorn" "$desktop" || fail "wrong Icon"
grep -qx "StartupWMClass=Vorn" "$desktop" || fail "wrong StartupWMClass"
grep -q '^\.TH VORN 6 ' "$prefix/share/man/man6/vorn.6" 2>/dev/null || fail "the manual page vorn(6) is missing"
for size in 16 32 48 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/vorn.png"
    [ -f "$png" ] || fail "icon ${size}x${size} is missing"
    # The PNG header gives the width and height as big-endian words.
    dims="$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')"
    [ "$dims" = " 0 0 0 $size 0 0 0 $size" ] || [ "$dims" = " 0 0 1 0 0 0 1 0" -a "$size" = 256 ] ||
        fail "icon ${size}x${size} has the size$dims"
done
echo "install: all files in place"
