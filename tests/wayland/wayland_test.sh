#!/usr/bin/env bash
# One test of the program on a real Wayland compositor:
#
#   wayland_test.sh CASE VORN PNGCHECK SHOTCHECK POINTER_DEVICE
#
# Each case starts a headless sway of its own (lib.sh) and the program on
# it, drives it as a user would, by keyboard through wtype and by mouse
# through a virtual pointer device (pointer_device), reads its windows from
# sway's tree, the screen through grim (shotcheck compares screenshots) and
# the clipboard through wl-paste (pngcheck compares the copied picture with
# the escape-time function). Every wait polls with a time limit. Exits 0
# when the case passes, 77 (skipped) only when sway or its tools are
# missing or cannot run here.
CASE="$1" VORN="$2" PNGCHECK="$3" SHOTCHECK="$4" POINTER_DEVICE="$5"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# open_dialog NAME KEYS...: opens the dialog NAME by its menu keys.
open_dialog() {
    local name="$1"
    shift
    keys "$@"
    poll 10 find_window "$name" || fail "no $name dialog"
    poll 10 focused "$name" || fail "the $name dialog never took the keyboard"
}

# close_dialog NAME KEYS...: closes it by keys; the main window has the keyboard again.
close_dialog() {
    local name="$1"
    shift
    keys "$@"
    poll 10 gone "$name" || fail "the $name dialog did not close"
    poll 10 focused "$TITLE" || fail "the main window did not take the keyboard back"
}

# set_options LIMIT TOP LEFT BOTTOM RIGHT: types the five fields of the
# Options dialog, in the order of its tab stops (OK, Cancel, then the
# fields; each Tab into a field selects its text), and presses Enter.
set_options() {
    open_dialog Options -M alt e -m alt o
    local args=(-k Tab -k Tab)
    # wtype reads a leading minus as an option of its own.
    for field in "$@"; do
        if [ "${field#-}" != "$field" ]; then args+=(-k minus "${field#-}" -k Tab); else args+=("$field" -k Tab); fi
    done
    keys "${args[@]}" -k Return
    poll 10 gone Options || fail "the Options dialog did not close"
}

# A render long enough to be caught under way on any machine: the highest
# limit, over a tiny view just right of the cusp of the set, where every
# point takes all 65535 steps, over the finished default picture.
start_long_render() {
    render_default
    set_options 65535 0.0000000001 0.2500000005 -0.0000000001 0.2500000015
    keys -M alt m -m alt s
    poll 10 copied png-rendering || fail "the long render was never seen under way: $(cat "$RUN/check")"
}

# drag FROM_X FROM_Y TO_X TO_Y: the left button held from one point of the
# screen (logical pixels) to another, in steps. The steps wait until the
# program has heard of the press, as a hand would: a move or resize that
# the press hands to the compositor starts from where the pointer is then.
drag() {
    pointer move "$1" "$2"
    pointer press
    sleep 0.3
    local i
    for i in 1 2 3 4; do
        pointer move $(( $1 + ($3 - $1) * i / 4 )) $(( $2 + ($4 - $2) * i / 4 ))
        sleep 0.05
    done
    pointer release
}

case "$CASE" in
shell)
    # The main window and a dialog are xdg-shell toplevels of the program,
    # with its app_id and their titles.
    start_sway
    start_program
    [ "$(cut -f1-2 <<<"$WINDOW")" = "$(printf 'xdg_shell\tvorn')" ] || fail "the main window is \"$WINDOW\""
    open_dialog About -M alt f -m alt a
    [ "$(cut -f1-2 <<<"$WINDOW")" = "$(printf 'xdg_shell\tvorn')" ] || fail "the About dialog is \"$WINDOW\""
    close_dialog About -k Return
    ;;
render_copy)
    # Alt+M S renders; Edit > Copy offers the picture in both formats.
    start_sway
    start_program
    render_default
    types="$(as_user wl-paste --list-types)"
    grep -qx image/png <<<"$types" || fail "no image/png among the types: $types"
    grep -qx image/bmp <<<"$types" || fail "no image/bmp among the types: $types"
    "$PNGCHECK" png "$RUN/picture.png" || fail "the pasted PNG is not the default view"
    runuser_paste image/bmp >"$RUN/picture.bmp" || fail "wl-paste could not read the BMP"
    "$PNGCHECK" bmp "$RUN/picture.bmp" || fail "the pasted BMP is not the default view"
    ;;
menus)
    # A pop-up menu shows below the menu bar and Esc takes it away again;
    # About and Options open and close.
    start_sway
    start_program
    window_rect "$TITLE"
    shot before
    keys -M alt m -m alt
    menu_shown() { shot menu && "$SHOTCHECK" differ "$RUN/before.png" "$RUN/menu.png" "$X" $((Y + 20)) "$W" 80 400 2>/dev/null; }
    poll 10 menu_shown || fail "no pop-up menu below the menu bar"
    keys -k Escape -k Escape
    back() { shot after && "$SHOTCHECK" same "$RUN/before.png" "$RUN/after.png" "$X" "$Y" "$W" "$H" 2>/dev/null; }
    poll 10 back || fail "the window is not as it was once the menu closed"
    open_dialog About -M alt f -m alt a
    close_dialog About -k Return
    open_dialog Options -M alt e -m alt o
    close_dialog Options -k Escape
    ;;
zoom)
    # A box dragged over the picture with the pointer is the next view.
    start_sway
    start_program
    render_default
    window_rect "$TITLE"
    drag $((X + 60)) $((Y + 80)) $((X + 160)) $((Y + 160))
    keys -M alt m -m alt s
    cp "$RUN/picture.png" "$RUN/default.png"
    settled() {
        copied png 2>/dev/null
        [ "$?" -eq 1 ] || return 1  # still the default view, or unreadable
        sleep 0.5
        cp "$RUN/picture.png" "$RUN/first.png"
        copied png 2>/dev/null
        cmp -s "$RUN/first.png" "$RUN/picture.png"
    }
    poll 20 settled || fail "the zoomed view never came: $(cat "$RUN/check")"
    ;;
scale2)
    # At scale 2 the screen is 1280x1024 program pixels, and each program
    # pixel is a sharp 2x2 block.
    start_sway resolution 2560x2048 scale 2
    start_program
    render_default
    shot screen
    [ "$("$SHOTCHECK" size "$RUN/screen.png")" = "2560 2048" ] || fail "the screenshot is not of the whole output"
    window_rect "$TITLE"
    [ "$W" -eq 392 ] || fail "the window is $W logical pixels wide, wanted 392 (the frame less the compositor's)"
    "$SHOTCHECK" blocks "$RUN/screen.png" $((2 * X)) $((2 * Y)) $((2 * W)) $((2 * H)) 2 || fail "not sharp 2x2 blocks"
    ;;
frame)
    # With the compositor's decorations declined the platform's frame is
    # the window's: a caption drag moves it, a border drag sizes it.
    start_sway
    start_program VORN_WAYLAND_DECORATIONS=client
    window_rect "$TITLE"
    [ "$W" -eq 400 ] && [ "$H" -eq 400 ] || fail "the window is ${W}x$H, wanted the whole 400x400 frame"
    drag $((X + 150)) $((Y + 10)) $((X + 250)) $((Y + 60))
    moved() { window_rect "$TITLE"; [ "$X" -eq $((X0 + 100)) ] && [ "$Y" -eq $((Y0 + 50)) ]; }
    X0=$X Y0=$Y
    poll 10 moved || fail "the caption drag left the window at $X,$Y, wanted $((X0 + 100)),$((Y0 + 50))"
    drag $((X + W - 2)) $((Y + 200)) $((X + W + 58)) $((Y + 200))
    sized() { window_rect "$TITLE"; [ "$W" -eq 460 ]; }
    poll 10 sized || fail "the border drag left the window ${W} wide, wanted 460"
    ;;
focus_loss)
    # Alt held in the program while the keyboard goes to another program,
    # let go there: back in the program, F alone opens no menu, and the
    # menu bar was not selected either. The program under test starts
    # last, its Wayland events logged, so that the case knows when it has
    # Alt held (its modifiers have Alt's bit, 8 in wtype's keymap) and that
    # the keyboard left it before Alt came up.
    start_sway
    start_program
    SECOND="$CLIENT_PID"
    OTHERS+=("$SECOND")
    start_program WAYLAND_DEBUG=client
    FIRST="$CLIENT_PID"
    window_rect "$TITLE"
    shot before
    as_user wtype -s 300 -M alt -s 1000 -m alt &
    HOLDER=$!
    alt_held() { grep -qE '] wl_keyboard@[0-9]+\.modifiers\([0-9]+, 8, ' "$RUN/err"; }
    poll 10 alt_held || fail "the program never had Alt held"
    as_user swaymsg "[pid=$SECOND] focus" >/dev/null
    wait "$HOLDER" || fail "wtype failed to hold Alt"
    # From Alt held on, the first of the program's keyboard events that is
    # no modifiers with Alt held is the keyboard leaving.
    next="$(grep -E '] wl_keyboard@[0-9]+\.' "$RUN/err" | sed -E 's/^.*] wl_keyboard@[0-9]+\.//' |
        awk '/^modifiers\([0-9]+, 8, / { held = 1; next } held { print; exit }')"
    [[ "$next" == leave* ]] || fail "Alt came up before the keyboard left the program (then \"$next\")"
    as_user swaymsg "[pid=$FIRST] focus" >/dev/null
    poll 10 focused "$TITLE" || fail "the first program never took the keyboard back"
    keys f
    sleep 0.5
    shot after
    "$SHOTCHECK" same "$RUN/before.png" "$RUN/after.png" "$X" "$Y" "$W" "$H" || fail "F alone changed the window (a menu opened)"
    kill -KILL "$SECOND"
    render_default
    ;;
clipboard_text)
    # Text copied from a field is offered as UTF-8 text, and text that
    # another program copied pastes into a field.
    start_sway
    start_program
    open_dialog Options -M alt e -m alt o
    keys -k Tab -k Tab -M ctrl c -m ctrl
    text_is() { [ "$(runuser_paste 'text/plain;charset=utf-8' 2>/dev/null)" = "$1" ]; }
    poll 10 text_is 256 || fail "the limit copied from its field is not on the clipboard as UTF-8 text"
    as_user wl-copy 1234 || fail "wl-copy failed"
    sleep 0.5
    # The pasted text replaces the field's; Shift+Tab and Tab select it again to copy it.
    keys -M ctrl v -m ctrl -M shift -k Tab -m shift -k Tab -M ctrl c -m ctrl
    poll 10 text_is 1234 || fail "the text another program copied did not paste into the field"
    close_dialog Options -k Escape
    ;;
key_repeat)
    # A key held in a field repeats, at the rate the compositor gives and
    # timed by the program: a second and a half of the 1 key types more
    # than one.
    start_sway
    start_program
    open_dialog Options -M alt e -m alt o
    keys -k Tab -k Tab -P 1 -s 1500 -p 1 -M shift -k Tab -m shift -k Tab -M ctrl c -m ctrl
    repeated() { [[ "$(runuser_paste 'text/plain;charset=utf-8' 2>/dev/null)" =~ ^111+$ ]]; }
    poll 10 repeated || fail "the held key typed \"$(runuser_paste 'text/plain;charset=utf-8')\", wanted it repeated"
    close_dialog Options -k Escape
    ;;
stalled_reader)
    # A reader that takes part of the picture and stalls, and one that
    # closes its end halfway, cost the program nothing.
    start_sway resolution 2560x2048
    start_program
    as_user swaymsg "[pid=$CLIENT_PID] resize set width 1600 px height 1200 px" >/dev/null
    big() { window_rect "$TITLE"; [ "$W" -gt 1000 ]; }
    poll 10 big || fail "the window never took the size sway gave it"
    keys -M alt m -m alt s -M alt e -m alt c
    bmp_there() { runuser_paste image/bmp 2>/dev/null | head -c 2 | grep -q BM; }
    poll 10 bmp_there || fail "no BMP on the clipboard"
    runuser_paste image/bmp >"$RUN/whole.bmp" || fail "wl-paste could not read the BMP"
    [ "$(stat -c %s "$RUN/whole.bmp")" -gt 1000000 ] || fail "the BMP is too small to stall a reader"
    # wl-paste stops reading once the pipe to a sleeping reader is full.
    as_user sh -c 'exec >/dev/null 2>&1; wl-paste -t image/bmp | sleep 10' &
    as_user sh -c 'wl-paste -t image/bmp | head -c 1000 >/dev/null'
    sleep 0.5
    open_dialog About -M alt f -m alt a
    close_dialog About -k Return
    runuser_paste image/png >"$RUN/later.png" || fail "a reader after the stalled one got nothing"
    [ "$(head -c 8 "$RUN/later.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "that reader got no PNG"
    ;;
killed)
    # The compositor killed while the program renders: one line, exit 1.
    # The program runs on one processor, so that the render lasts.
    start_sway
    LAUNCH="taskset -c 0"
    start_program
    start_long_render
    kill -KILL "$SWAY_PID"
    wait "$SWAY_RUNNER" 2>/dev/null
    SWAY_PID="" SWAY_RUNNER=""
    T0=$SECONDS
    wait_exit 60
    echo "ended after $((SECONDS - T0)) s"
    [ "$RC" -eq 1 ] || fail "exit code $RC, wanted 1"
    [ "$(wc -l <"$RUN/err")" -eq 1 ] || fail "wanted exactly one line on stderr"
    grep -q "Wayland" "$RUN/err" || fail "the line does not say that the Wayland connection was lost"
    ;;
weston)
    # weston offers no decorations to ask for, so the program's own frame is
    # the decoration there; it has no input to inject and no screenshots,
    # so the case can only show that the program starts there and runs with
    # no protocol error until the compositor goes.
    command -v weston >/dev/null || skip "weston is not installed"
    as_user sh -c 'echo $$ >"$0/weston.pid"; exec weston --backend=headless-backend.so --socket=wayland-w \
        --width=1280 --height=1024 --idle-time=0' "$RUN" >"$RUN/weston.log" 2>&1 &
    poll 10 test -s "$RUN/weston.pid" || fail "weston did not start"
    WESTON_PID="$(cat "$RUN/weston.pid")"
    OTHERS+=("$WESTON_PID")
    poll 10 test -S "$RUN/wayland-w" || fail "weston made no socket: $(tail -3 "$RUN/weston.log")"
    SESSION_ENV+=(WAYLAND_DISPLAY=wayland-w)
    launch_program
    sleep 2
    kill -0 "$CLIENT_PID" 2>/dev/null || fail "the program ended on weston"
    [ ! -s "$RUN/err" ] || fail "the program wrote to stderr on weston"
    kill -TERM "$WESTON_PID"
    wait_exit 10
    [ "$RC" -eq 1 ] || fail "exit code $RC once weston had gone, wanted 1"
    [ "$(wc -l <"$RUN/err")" -eq 1 ] || fail "wanted exactly one line on stderr once weston had gone"
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($CASE)"
