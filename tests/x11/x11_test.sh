#!/usr/bin/env bash
# One test of the X11 host on a real X server:
#
#   x11_test.sh CASE PROBE XSEND
#
# The probe (probe.cpp) prints a line for every message it gets; the test
# drives it with xdotool and the xsend helper, and reads its windows with
# xprop. Most cases run on the display that ./scripts/test started
# (VORN_X11_DISPLAY); without one, and for the cases that kill a server, an
# Xvfb of their own is started. Every wait polls with a time limit. Exits 0
# when the case passes, 77 (skipped) only when no Xvfb can be started.
CASE="$1" PROBE="$2" XSEND="$3"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# wait_line TEXT [SECONDS]: waits until the probe has printed the line TEXT.
wait_line() {
    local limit=$(( ${2:-10} * 20 ))
    for _ in $(seq "$limit"); do
        grep -qxF -- "$1" "$WORK/out" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "the probe never printed \"$1\""
}

# Starts the probe and waits for its main window; sets WIN.
start_probe() {
    (cd "$WORK" && exec "$PROBE" "$@") >"$WORK/out" 2>"$WORK/err" &
    CLIENT_PID=$!
    wait_line shown
    WIN="$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$CLIENT_PID" --class '^Vorn$' | head -1)"
    [ -n "$WIN" ] || fail "no window of the probe"
}

# expect_display_error [WORD]: the one-line failure with no display to
# open, naming DISPLAY (or WORD).
expect_display_error() {
    (cd "$WORK" && exec timeout 10 "$PROBE") >"$WORK/out" 2>"$WORK/err"
    local rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc, wanted 1"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "wanted exactly one line on stderr"
    grep -q -- "${1:-DISPLAY}" "$WORK/err" || fail "the message does not name ${1:-DISPLAY}"
    [ ! -s "$WORK/out" ] || fail "the probe started without a display"
}

# The clean end after the connection is lost during a render.
expect_lost_end() {
    wait_exit 10
    [ "$RC" -eq 1 ] || fail "exit code $RC, wanted 1 (above 128 is a signal)"
    grep -q "connection to the X server was lost" "$WORK/err" || fail "no message about the lost connection"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "wanted exactly one line on stderr"
    compgen -G "$WORK/core*" >/dev/null && fail "a core file was left"
    return 0
}

# geometry WINDOW: sets X, Y, W and H to where the window stands on the screen.
geometry() {
    local g
    g="$(timeout 5 xdotool getwindowgeometry --shell "$1")" || fail "no geometry of window $1"
    X="$(sed -n 's/^X=//p' <<<"$g")" Y="$(sed -n 's/^Y=//p' <<<"$g")"
    W="$(sed -n 's/^WIDTH=//p' <<<"$g")" H="$(sed -n 's/^HEIGHT=//p' <<<"$g")"
}

# expect_inside WINDOW LEFT TOP RIGHT BOTTOM: the window lies wholly inside.
expect_inside() {
    geometry "$1"
    [ "$X" -ge "$2" ] && [ "$Y" -ge "$3" ] && [ $((X + W)) -le "$4" ] && [ $((Y + H)) -le "$5" ] ||
        fail "window $1 at $X,$Y size ${W}x$H is not inside $2,$3-$4,$5"
}

# The probe's dialog (the key D), once it shows; sets DIALOG.
open_dialog() {
    timeout 5 xdotool key d
    wait_line dialog
    DIALOG="$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$CLIENT_PID" --name '^Probe Dialog$' | head -1)"
    [ -n "$DIALOG" ] || fail "no dialog window"
}

start_render() {
    timeout 5 xdotool key alt+m s
    wait_line "command 104"
    wait_line rendering
}

case "$CASE" in
title)
    use_shared_server
    start_probe
    [ "$(timeout 5 xdotool getwindowname "$WIN")" = "$TITLE" ] || fail "wrong title"
    { kill -KILL "$CLIENT_PID"; wait "$CLIENT_PID"; } 2>/dev/null
    CLIENT_PID=""
    # A title of the program's character set (Windows-1252) reaches the
    # window manager as UTF-8, and as Latin-1 where a STRING must hold it.
    start_probe "$(printf 'Caf\xe9 \x80 au lait')"
    expect_prop _NET_WM_NAME '_NET_WM_NAME(UTF8_STRING) = "Café € au lait"'
    expect_prop WM_NAME 'WM_NAME(STRING) = "Café ? au lait"'
    ;;
properties)
    use_shared_server
    start_probe
    expect_prop WM_NAME "WM_NAME(STRING) = \"$TITLE\""
    expect_prop _NET_WM_NAME "_NET_WM_NAME(UTF8_STRING) = \"$TITLE\""
    expect_prop WM_CLASS 'WM_CLASS(STRING) = "vorn", "Vorn"'
    expect_prop WM_PROTOCOLS "WM_DELETE_WINDOW"
    expect_prop _NET_WM_PID "_NET_WM_PID(CARDINAL) = $CLIENT_PID"
    expect_prop WM_NORMAL_HINTS "program specified location: 500, 50"
    expect_prop WM_HINTS "Client accepts input or input focus: True"
    sizes="$("$XSEND" icon-sizes "$WIN")" || fail "_NET_WM_ICON is not a list of icons"
    [ "$sizes" = "16 32 48" ] || fail "_NET_WM_ICON sizes are \"$sizes\""
    # With no window manager the client part stands where the platform has
    # it: the frame at (500, 50) less its border and caption.
    geometry="$(timeout 5 xdotool getwindowgeometry "$WIN")"
    [[ "$geometry" == *"Position: 504,78"* && "$geometry" == *"Geometry: 392x368"* ]] ||
        fail "the window is at $geometry"
    ;;
dialog)
    use_shared_server
    start_probe
    timeout 5 xdotool key d
    wait_line dialog
    DIALOG="$(timeout 10 xdotool search --all --sync --pid "$CLIENT_PID" --name '^Probe Dialog$' | head -1)"
    [ -n "$DIALOG" ] || fail "no dialog window"
    MAIN="$WIN" WIN="$DIALOG"
    expect_prop WM_TRANSIENT_FOR "$(printf 'window id # 0x%x' "$MAIN")"
    expect_prop _NET_WM_WINDOW_TYPE "_NET_WM_WINDOW_TYPE_DIALOG"
    ;;
key)
    use_shared_server
    start_probe
    timeout 5 xdotool key a
    wait_line "key 0x41"
    wait_line "char 97"
    timeout 5 xdotool key shift+a
    wait_line "char 65"
    # A character of Latin-1 beyond ASCII, through its keysym.
    timeout 5 xdotool key eacute
    wait_line "char 233"
    ;;
click)
    use_shared_server
    start_probe
    # The window shows the menu bar (22 rows) above the client area.
    timeout 5 xdotool mousemove --window "$WIN" 50 100 click 1
    wait_line "click 50 78"
    ;;
menu)
    use_shared_server
    start_probe
    timeout 5 xdotool key alt+m
    for _ in $(seq 200); do
        [ "$(xdotool search --all --onlyvisible --pid "$CLIENT_PID" --class Vorn 2>/dev/null | wc -l)" -ge 2 ] && break
        sleep 0.05
    done
    [ "$(xdotool search --all --onlyvisible --pid "$CLIENT_PID" --class Vorn | wc -l)" -ge 2 ] || fail "no pop-up menu"
    timeout 5 xdotool key s
    wait_line "command 104"
    wait_line rendering
    # The menu works while the render hands on one message a row.
    timeout 5 xdotool key alt+m p
    wait_line "command 105"
    wait_line stopped
    ;;
menu_mouse)
    use_shared_server
    start_probe
    # A click on "Mandelbrot" in the bar opens its pop-up, a window of its
    # own; a click on its first item, while the menu holds the mouse, is Start.
    timeout 5 xdotool mousemove --window "$WIN" 200 10 click 1
    wait_popup
    timeout 5 xdotool mousemove --window "$POPUP" 20 10 click 1
    wait_line "command 104"
    ;;
close)
    use_shared_server
    start_probe
    "$XSEND" close "$WIN" || fail "xsend could not send WM_DELETE_WINDOW"
    wait_line close
    wait_line destroyed
    wait_exit 10
    [ "$RC" -eq 0 ] || fail "exit code $RC"
    ;;
clipboard)
    use_shared_server
    start_probe
    # Copied while a render runs, and read by another program while it still
    # runs: the render's message pump answers the request.
    start_render
    timeout 5 xdotool key alt+e c
    wait_line copied
    got="$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING)" || fail "xclip could not read the clipboard"
    [ "$got" = "copied by the probe" ] || fail "the clipboard holds \"$got\""
    grep -qx stopped "$WORK/out" && fail "the render stopped"
    ;;
resize)
    use_shared_server
    start_probe
    # The window's new size plus the frame and caption is the new frame:
    # the client area is the window less the menu bar.
    timeout 5 xdotool windowsize "$WIN" 500 400
    wait_line "size 500 378"
    ;;
narrow_menu)
    use_shared_server
    start_probe
    # 142 pixels of the X window are a frame of 150: the menu bar wraps onto
    # three lines (64 rows), which the window shows above the client area,
    # and "Mandelbrot" begins the third.
    timeout 5 xdotool windowsize "$WIN" 142 300
    wait_line "size 142 236"
    timeout 5 xdotool mousemove --window "$WIN" 20 52 click 1
    wait_popup
    timeout 5 xdotool mousemove --window "$POPUP" 20 10 click 1
    wait_line "command 104"
    ;;
hidpi)
    start_server
    "$XSEND" set-dpi 192 || fail "cannot set Xft.dpi"
    start_probe
    # At 2x the frame asked for at (500, 50) would end past the right edge:
    # it moves left just far enough, and keeps its height on the screen.
    geometry "$WIN"
    [ "$X,$Y ${W}x$H" = "496,156 784x736" ] || fail "at 2x the window is at $X,$Y size ${W}x$H"
    timeout 5 xdotool mousemove --window "$WIN" 101 201 click 1
    wait_line "click 50 78"
    open_dialog
    expect_inside "$DIALOG" 0 0 1280 1024
    ;;
small_screen)
    start_server 640x480
    start_probe
    geometry "$WIN"
    [ "$X,$Y ${W}x$H" = "248,78 392x368" ] || fail "on 640x480 the window is at $X,$Y size ${W}x$H"
    open_dialog
    expect_inside "$DIALOG" 0 0 640 480
    ;;
work_area)
    start_server
    # As a window manager with a panel publishes it: the area windows may cover.
    timeout 5 xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 100, 800, 600" || fail "cannot set _NET_WORKAREA"
    start_probe
    expect_inside "$WIN" 0 100 800 700
    geometry "$WIN"
    [ "$X,$Y" = "408,100" ] || fail "in the work area the window is at $X,$Y"
    # A dialog that fits keeps the program's place.
    open_dialog
    geometry "$DIALOG"
    [ "$X,$Y" = "561,145" ] || fail "the dialog that fits moved to $X,$Y"
    ;;
no_display)
    unset DISPLAY WAYLAND_DISPLAY VORN_HOST
    expect_display_error
    VORN_HOST=x11 expect_display_error
    VORN_HOST=bogus expect_display_error VORN_HOST
    ;;
wrong_display)
    export DISPLAY=:99999
    expect_display_error
    ;;
dead_server)
    start_server
    kill -KILL "$SERVER_PID"
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=""
    expect_display_error
    ;;
lost_server)
    start_server
    start_probe
    start_render
    kill -KILL "$SERVER_PID"
    SERVER_PID=""
    expect_lost_end
    ;;
stuck_alt)
    use_shared_server
    start_probe
    # Alt goes down in the probe, the keyboard goes to another program, and
    # Alt comes up there. Back in the probe, F alone is a plain key, and
    # opens no menu.
    "$XSEND" other-window 30 >"$WORK/other" &
    OTHER_PID=$!
    poll 5 test -s "$WORK/other"
    OTHER="$(head -1 "$WORK/other")"
    [ -n "$OTHER" ] || fail "no window of another program"
    timeout 5 xdotool keydown alt
    wait_line "syskey 0x12"
    timeout 5 xdotool windowfocus --sync "$OTHER" || fail "the other program never took the keyboard"
    timeout 5 xdotool keyup alt
    timeout 5 xdotool windowfocus --sync "$WIN" || fail "the probe never took the keyboard back"
    timeout 5 xdotool key f
    wait_line "key 0x46"
    wait_line "char 102"
    [ "$(xdotool search --all --onlyvisible --pid "$CLIENT_PID" --class '^Vorn$' | wc -l)" -eq 1 ] ||
        fail "F alone opened a menu"
    # Alt alone still enters the menu bar, where M opens the Mandelbrot menu
    # and S is Start.
    timeout 5 xdotool key alt m s
    wait_line "command 104"
    ;;
killed_client)
    use_shared_server
    start_probe
    start_render
    "$XSEND" kill-client "$WIN" || fail "xsend could not kill the client"
    expect_lost_end
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($CASE)"
