#!/usr/bin/env bash
# One test of the program itself on a real X server:
#
#   program_test.sh CASE VORN XSEND PNGCHECK
#
# The test drives the program as a user would, by keyboard through xdotool,
# reads its window with xprop and xsend, and takes the copied picture as a
# program that pastes it would, through xclip; pngcheck decodes the file
# and compares it with the escape-time function. Every wait polls with a
# time limit. Exits 0 when the case passes, 77 (skipped) only when no Xvfb
# can be started.
CASE="$1" VORN="$2" XSEND="$3" PNGCHECK="$4"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

focused() { [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# find_window NAME: sets FOUND to a visible window of the program whose
# title matches NAME. The search is repeated, not
# kept waiting by --sync: xdotool gives up when a window it looks at goes
# away meanwhile, as those of the previous test's program do.
find_window() {
    FOUND="$(timeout 5 xdotool search --all --onlyvisible --pid "$CLIENT_PID" --name "$1" 2>/dev/null | head -1)"
    [ -n "$FOUND" ]
}

# start_program [COMMAND...]: starts the program (under COMMAND, which must
# exec it) and waits until its main window has the keyboard; sets WIN.
start_program() {
    (cd "$WORK" && exec "$@" "$VORN") >"$WORK/out" 2>"$WORK/err" &
    CLIENT_PID=$!
    poll 10 find_window "^$TITLE\$" || fail "no window of the program"
    WIN="$FOUND"
    poll 10 focused "$WIN" || fail "the main window never took the keyboard"
}

# copied MODE: Edit > Copy, the clipboard's PNG into $WORK/picture.png, and
# pngcheck MODE on it; its complaint is left in $WORK/check.
copied() {
    timeout 5 xdotool key alt+e c || return 1
    timeout 5 xclip -selection clipboard -t image/png -o >"$WORK/picture.png" 2>"$WORK/check" || return 1
    "$PNGCHECK" "$1" "$WORK/picture.png" 2>"$WORK/check"
}

# Renders the default view and waits until the copied picture is finished.
render_default() {
    timeout 5 xdotool key alt+m s
    poll 10 copied png-done || fail "the render never finished: $(cat "$WORK/check")"
}

# set_options LIMIT TOP LEFT BOTTOM RIGHT: types the five fields of the
# Options dialog, in the order of its tab stops (OK, Cancel, then the
# fields; each Tab into a field selects its text), and presses Enter.
set_options() {
    timeout 5 xdotool key alt+e o
    poll 10 find_window '^Options$' || fail "no Options dialog"
    poll 10 focused "$FOUND" || fail "the Options dialog never took the keyboard"
    timeout 5 xdotool key Tab Tab
    for field in "$@"; do
        timeout 5 xdotool type -- "$field"
        timeout 5 xdotool key Tab
    done
    timeout 5 xdotool key Return
    poll 10 focused "$WIN" || fail "the Options dialog did not give the keyboard back"
}

# A render long enough to be caught under way on any machine: the program
# runs on one processor, at the highest limit, over a tiny view just right
# of the cusp of the set, where every point takes all 65535 steps. It runs
# over the finished default picture, so its rows show against the old ones.
start_long_render() {
    render_default
    set_options 65535 0.0000000001 0.2500000005 -0.0000000001 0.2500000015
    timeout 5 xdotool key alt+m s
    poll 10 copied png-rendering || fail "the long render was never seen under way: $(cat "$WORK/check")"
}

# The program ended by itself, cleanly, with exit code 0.
expect_clean_exit() {
    wait_exit 10
    [ "$RC" -eq 0 ] || fail "exit code $RC, wanted 0 (above 128 is a signal)"
    [ ! -s "$WORK/err" ] || fail "the program wrote to stderr"
}

# destroy_from_outside WINDOW: destroys a window of the program from
# another client, as a window killer would, and waits for the main window
# to have the keyboard again.
destroy_from_outside() {
    timeout 5 xdotool windowclose "$1" || fail "xdotool could not destroy window $1"
    poll 10 focused "$WIN" || fail "the main window never took the keyboard back"
}

# open_dialog NAME KEY...: opens the dialog NAME by its menu keys; sets FOUND to it.
open_dialog() {
    local name="$1"
    shift
    timeout 5 xdotool key "$@"
    poll 10 find_window "^$name\$" || fail "no $name dialog"
    poll 10 focused "$FOUND" || fail "the $name dialog never took the keyboard"
}

# Whether a program other than this one owns CLIPBOARD: xclip reads its
# text, and the program holds none.
owned_by_other() { timeout 2 xclip -o -selection clipboard -t UTF8_STRING >/dev/null 2>&1; }

# limit_is WANT: true when xclip reads WANT as the clipboard's text. Sets
# LIMIT to what it read.
limit_is() {
    LIMIT="$(timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)"
    [ "$LIMIT" = "$1" ]
}

# copied_limit WANT [KEY...]: opens Options, presses KEY... in the selected
# limit field, copies it with Ctrl+C and cancels; true when xclip then
# reads WANT within two seconds. Sets LIMIT to what it read.
copied_limit() {
    local want="$1"
    shift
    open_dialog Options alt+e o
    timeout 5 xdotool key Tab Tab "$@" ctrl+c Escape
    poll 10 focused "$WIN" || fail "the Options dialog did not close"
    LIMIT=""
    poll 2 limit_is "$want"
}

case "$CASE" in
properties)
    use_shared_server
    start_program
    expect_prop WM_NAME "WM_NAME(STRING) = \"$TITLE\""
    expect_prop _NET_WM_NAME "_NET_WM_NAME(UTF8_STRING) = \"$TITLE\""
    expect_prop WM_CLASS 'WM_CLASS(STRING) = "vorn", "Vorn"'
    expect_prop WM_PROTOCOLS "WM_DELETE_WINDOW"
    pid="$(timeout 5 xprop -id "$WIN" _NET_WM_PID)"
    [ "$pid" = "_NET_WM_PID(CARDINAL) = $CLIENT_PID" ] || fail "_NET_WM_PID is \"$pid\", wanted $CLIENT_PID"
    sizes="$("$XSEND" icon-sizes "$WIN")" || fail "_NET_WM_ICON is not a list of icons"
    [ "$sizes" = "16 32 48" ] || fail "_NET_WM_ICON sizes are \"$sizes\""
    ;;
render_copy)
    use_shared_server
    start_program
    render_default
    targets="$(timeout 5 xclip -selection clipboard -t TARGETS -o)" || fail "xclip could not read the targets"
    grep -qx image/png <<<"$targets" || fail "no image/png among the targets: $targets"
    grep -qx image/bmp <<<"$targets" || fail "no image/bmp among the targets: $targets"
    "$PNGCHECK" png "$WORK/picture.png" || fail "the pasted PNG is not the default view"
    timeout 5 xclip -selection clipboard -t image/bmp -o >"$WORK/picture.bmp" || fail "xclip could not read the BMP"
    "$PNGCHECK" bmp "$WORK/picture.bmp" || fail "the pasted BMP is not the default view"
    ;;
exit)
    use_shared_server
    start_program
    render_default
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
exit_render)
    use_shared_server
    start_program taskset -c 0
    start_long_render
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
close_render)
    use_shared_server
    start_program taskset -c 0
    start_long_render
    "$XSEND" close "$WIN" || fail "xsend could not send WM_DELETE_WINDOW"
    expect_clean_exit
    ;;
about_gone)
    use_shared_server
    start_program
    open_dialog About alt+f a
    destroy_from_outside "$FOUND"
    # The menus open again, and About with them.
    open_dialog About alt+f a
    timeout 5 xdotool key Return
    poll 10 focused "$WIN" || fail "About did not close"
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
options_gone)
    use_shared_server
    start_program
    # A limit typed and never confirmed: the dialog ends as Cancel, and the
    # picture is drawn at the limit it had.
    open_dialog Options alt+e o
    timeout 5 xdotool key Tab Tab
    timeout 5 xdotool type 3
    destroy_from_outside "$FOUND"
    render_default
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
menu_gone)
    use_shared_server
    start_program
    timeout 5 xdotool key alt+m
    wait_popup
    timeout 5 xdotool windowclose "$POPUP" || fail "xdotool could not destroy the pop-up"
    # The menu is closed, so S alone picks nothing, and Copy with no picture
    # copies nothing; by the time About shows, both keys have been read.
    timeout 5 xdotool key s alt+e c
    open_dialog About alt+f a
    timeout 5 xdotool key Return
    poll 10 focused "$WIN" || fail "About did not close"
    if timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png; then
        fail "the menu whose window was destroyed went on taking keys"
    fi
    render_default
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
paste)
    use_shared_server
    start_program
    # Another program's text, pasted with Ctrl+V over the selected limit and
    # confirmed; the dialog opened again shows the limit, which Ctrl+C puts
    # back on the desktop's clipboard.
    printf 4321 | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    OTHER_PID=$!
    poll 10 owned_by_other || fail "xclip never took the clipboard"
    open_dialog Options alt+e o
    timeout 5 xdotool key Tab Tab ctrl+v Return
    poll 10 focused "$WIN" || fail "the Options dialog did not close"
    copied_limit 4321 || fail "the limit after the paste is \"$LIMIT\", wanted 4321"
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
paste_stalled)
    use_shared_server
    start_program
    # An owner that never answers: the paste gives nothing, and the keys
    # pressed meanwhile are taken once it has given up, so that Ctrl+C
    # copies the limit the field still holds.
    "$XSEND" hold-clipboard 30 >"$WORK/held" &
    OTHER_PID=$!
    poll 10 grep -qx held "$WORK/held" || fail "xsend never took the clipboard"
    copied_limit 256 shift+Insert || fail "the field holds \"$LIMIT\" after a paste from a stalled owner, wanted 256"
    timeout 5 xdotool key alt+f x
    expect_clean_exit
    ;;
*)
    fail "no such case"
    ;;
esac
echo "PASS ($CASE)"
