#!/usr/bin/env bash
# The Debian package that ./scripts/package made, as a user's machine gets
# it:
#
#   package_test.sh FOLDER
#
# The one vorn_*.deb in FOLDER is unpacked into a scratch root; it must
# hold nothing outside /usr, carry the program, its menu entry, icons,
# manual page and copyright, and depend on the shared libraries the
# program links. The installed program then runs on a real X server and
# ends by File > Exit with exit code 0. Exits 77 (skipped) only when no
# Xvfb can be started.
CASE=package
source "$(dirname "${BASH_SOURCE[0]}")/x11/lib.sh"

debs=("$1"/vorn_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one vorn_*.deb in $1"
DEB="${debs[0]}"
ROOT="$WORK/root"

outside="$(dpkg -c "$DEB" | awk '{ print $6 }' | grep -Ev '^\./(usr(/.*)?)?$')"
[ -z "$outside" ] || fail "the package holds files outside /usr: $outside"

dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb cannot unpack $DEB"
[ -x "$ROOT/usr/bin/vorn" ] || fail "usr/bin/vorn is missing"
for f in share/applications/vorn.desktop share/man/man6/vorn.6.gz share/doc/vorn/copyright \
         share/doc/vorn/changelog.Debian.gz share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/vorn.png; do
    [ -f "$ROOT/usr/$f" ] || fail "usr/$f is missing"
done
desktop-file-validate "$ROOT/usr/share/applications/vorn.desktop" || fail "desktop-file-validate refused the entry"
LC_ALL=C.UTF-8 man --warnings -l "$ROOT/usr/share/man/man6/vorn.6.gz" >"$WORK/man.txt" 2>"$WORK/man.err" ||
    fail "man cannot show vorn(6)"
[ -s "$WORK/man.err" ] && fail "vorn(6) has faults: $(cat "$WORK/man.err")"
grep -q "takes no options" "$WORK/man.txt" || fail "vorn(6) does not say that the program takes no options"

# Every library the program links is a computed dependency, with the
# lowest version its symbols need.
depends="$(dpkg-deb -f "$DEB" Depends)"
for lib in libc6 libx11-6 libxext6 libfreetype6 libfontconfig1 libpng16-16 libstdc++6; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" == *"libx11-6 (>= "* ]] || fail "Depends gives no version of libx11-6: $depends"

use_shared_server
(cd "$WORK" && exec "$ROOT/usr/bin/vorn") >"$WORK/out" 2>"$WORK/err" &
CLIENT_PID=$!
WIN=""
for _ in $(seq 200); do
    WIN="$(timeout 5 xdotool search --all --onlyvisible --pid "$CLIENT_PID" --name "^$TITLE\$" 2>/dev/null | head -1)"
    [ -n "$WIN" ] && [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$WIN" ] && break
    kill -0 "$CLIENT_PID" 2>/dev/null || fail "the installed program ended at once"
    sleep 0.05
done
[ -n "$WIN" ] || fail "no window of the installed program"
timeout 5 xdotool key alt+f x
wait_exit 10
[ "$RC" -eq 0 ] || fail "the installed program ended with $RC"
[ -s "$WORK/err" ] && fail "the installed program complained"
echo "package: $(basename "$DEB") installs and runs"
