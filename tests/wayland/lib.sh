# Shared by the tests of the Wayland host, and sourced by them once CASE is
# set: a headless sway of the test's own, the program under test run on it
# as an unprivileged user, the tools that drive and read them, the failure
# report, and waits that poll with a time limit.
#
# sway refuses to run as root, so a test run as root makes (once) the user
# VORN_WAYLAND_USER, vorn-wayland-test unless told, and runs sway, the
# program and every tool as that user, with a private XDG_RUNTIME_DIR; a
# test run by anyone else runs them as that user. The program is copied
# into the runtime folder, so that the user need not reach the build.
set -u
RUN="$(mktemp -d /tmp/vorn-wayland.XXXXXX)"
chmod 700 "$RUN"
SWAY_PID="" SWAY_RUNNER="" CLIENT_PID="" CLIENT_RUNNER="" OTHERS=()
TITLE="Quil's Mandelbrot Program"

cleanup() {
    local pid
    for pid in "$CLIENT_PID" "${OTHERS[@]}"; do [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; done
    [ -n "$CLIENT_RUNNER" ] && wait "$CLIENT_RUNNER" 2>/dev/null
    exec 9>&- 2>/dev/null
    [ -n "$SWAY_PID" ] && kill -TERM "$SWAY_PID" 2>/dev/null
    [ -n "$SWAY_RUNNER" ] && wait "$SWAY_RUNNER" 2>/dev/null
    rm -rf "$RUN"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($CASE): $*" >&2
    [ -f "$RUN/out" ] && { echo "--- program stdout" >&2; cat "$RUN/out" >&2; }
    [ -f "$RUN/err" ] && { echo "--- program stderr" >&2; cat "$RUN/err" >&2; }
    [ -f "$RUN/sway.log" ] && { echo "--- sway (last lines)" >&2; tail -5 "$RUN/sway.log" >&2; }
    # VORN_WAYLAND_KEEP=FOLDER keeps the screenshots and logs of a failure.
    [ -n "${VORN_WAYLAND_KEEP:-}" ] && cp -r "$RUN" "$VORN_WAYLAND_KEEP/$CASE"
    exit 1
}
skip() { echo "SKIP ($CASE): $*"; exit 77; }

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds, for
# SECONDS at most.
poll() {
    local end=$(( SECONDS + $1 ))
    shift
    while [ "$SECONDS" -lt "$end" ]; do
        "$@" && return 0
        sleep 0.05
    done
    "$@"
}

# as_user COMMAND...: runs COMMAND in the session, as its user.
if [ "$(id -u)" -eq 0 ]; then
    TEST_USER="${VORN_WAYLAND_USER:-vorn-wayland-test}"
    if ! id "$TEST_USER" >/dev/null 2>&1; then
        flock /tmp/vorn-wayland-user.lock sh -c \
            "id '$TEST_USER' >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin '$TEST_USER'" ||
            skip "cannot make the unprivileged user $TEST_USER that sway needs"
    fi
    chown "$TEST_USER:" "$RUN"
    as_user() { runuser -u "$TEST_USER" -- env -i "${SESSION_ENV[@]}" "$@"; }
else
    as_user() { env -i "${SESSION_ENV[@]}" "$@"; }
fi
SESSION_ENV=(PATH=/usr/bin:/bin HOME="$RUN" XDG_RUNTIME_DIR="$RUN" LANG=C.UTF-8)

# start_sway [OUTPUT SETTINGS...]: a headless sway with one output,
# 1280x1024 at scale 1 unless told; floating windows that keep the size
# they ask for, no XWayland. Sets WAYLAND_DISPLAY and SWAYSOCK in the
# session, and SCALE to the output's integer scale.
start_sway() {
    SCALE=1
    [[ "$*" =~ scale\ ([0-9]+) ]] && SCALE="${BASH_REMATCH[1]}"
    for tool in sway swaymsg wtype grim wl-paste jq; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    cat >"$RUN/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 ${*:-resolution 1280x1024}
for_window [shell="xdg_shell"] floating enable
focus_on_window_activation focus
CONF
    [ "$(id -u)" -eq 0 ] && chown "$TEST_USER:" "$RUN/sway.conf"
    as_user env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sh -c 'echo $$ >"$0/sway.pid"; exec sway -c "$0/sway.conf"' "$RUN" >"$RUN/sway.log" 2>&1 &
    SWAY_RUNNER=$!
    poll 10 test -s "$RUN/sway.pid" || fail "sway did not start"
    SWAY_PID="$(cat "$RUN/sway.pid")"
    sockets() { compgen -G "$RUN/wayland-*[0-9]" >/dev/null && compgen -G "$RUN/sway-ipc.*.sock" >/dev/null; }
    poll 10 sockets || fail "sway did not start"
    local socket ipc
    socket="$(basename "$(compgen -G "$RUN/wayland-*[0-9]" | head -1)")"
    ipc="$(compgen -G "$RUN/sway-ipc.*.sock" | head -1)"
    SESSION_ENV+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc")
    poll 10 as_user swaymsg -t get_outputs >/dev/null 2>&1 || fail "sway does not answer"
    # A mouse for the seat, whose input never ends until the test does.
    [ -n "${POINTER_DEVICE:-}" ] || return 0
    cp "$POINTER_DEVICE" "$RUN/pointer_device"
    [ "$(id -u)" -eq 0 ] && chown "$TEST_USER:" "$RUN/pointer_device"
    mkfifo "$RUN/pointer.in"
    local size
    size="$(as_user swaymsg -t get_outputs -r | jq -r '.[0].rect | "\(.width) \(.height)"')"
    as_user "$RUN/pointer_device" $size <"$RUN/pointer.in" >"$RUN/pointer.out" 2>&1 &
    exec 9>"$RUN/pointer.in"
    poll 10 grep -q ready "$RUN/pointer.out" || fail "no pointer device: $(cat "$RUN/pointer.out")"
    # The cursor waits in a corner, away from where windows show.
    pointer move 0 0
}

# launch_program [VARIABLE=VALUE...]: starts the program in the session,
# with the environment settings given (and under the command in LAUNCH, if
# set), its output in $RUN/out and $RUN/err; sets CLIENT_PID (the
# program's own) and CLIENT_RUNNER.
launch_program() {
    if [ ! -x "$RUN/vorn" ]; then
        cp "$VORN" "$RUN/vorn"
        [ "$(id -u)" -eq 0 ] && chown "$TEST_USER:" "$RUN/vorn"
    fi
    rm -f "$RUN/pid"
    as_user env "$@" sh -c 'echo $$ >"$0/pid"; exec $1 "$0/vorn"' "$RUN" "${LAUNCH:-}" >"$RUN/out" 2>"$RUN/err" &
    CLIENT_RUNNER=$!
    poll 10 test -s "$RUN/pid" || fail "the program did not start"
    CLIENT_PID="$(cat "$RUN/pid")"
}

# start_program [VARIABLE=VALUE...]: launches the program as launch_program
# does and waits until its main window is on the screen with the keyboard.
start_program() {
    launch_program "$@"
    poll 10 find_window "$TITLE" || fail "no window of the program"
    poll 10 focused "$TITLE" || fail "the main window never took the keyboard"
    poll 10 painted "$TITLE" || fail "the main window never showed what it draws"
}

# painted TITLE: a screenshot shows more than one colour where the window is.
painted() {
    window_rect "$1"
    shot painted
    "$SHOTCHECK" blocks "$RUN/painted.png" $((SCALE * X)) $((SCALE * Y)) $((SCALE * W)) $((SCALE * H)) 1 2>/dev/null
}

# tree: the windows sway shows, one a line: shell, app_id, focused (0/1),
# x, y, width, height (the content's, logical pixels), pid, then the title.
tree() {
    as_user swaymsg -t get_tree -r | jq -r '.. | objects | select(.pid? != null and .rect? != null) |
        [.shell, .app_id, (if .focused then 1 else 0 end), .rect.x + .window_rect.x, .rect.y + .window_rect.y,
         .window_rect.width, .window_rect.height, .pid, .name] | @tsv'
}

# find_window TITLE: sets WINDOW to the tree line of the program's window of that title.
find_window() {
    WINDOW="$(tree | awk -F'\t' -v pid="$CLIENT_PID" -v name="$1" '$8 == pid && $9 == name' | head -1)"
    [ -n "$WINDOW" ]
}
focused() { find_window "$1" && [ "$(cut -f3 <<<"$WINDOW")" = 1 ]; }
gone() { ! find_window "$1"; }
# window_rect TITLE: sets X Y W H to where the window's content lies.
window_rect() {
    find_window "$1" || fail "no window \"$1\""
    read -r X Y W H <<<"$(cut -f4-7 <<<"$WINDOW")"
}

# keys ARGS...: wtype with these arguments. Each wtype brings a virtual
# keyboard of its own, which the program must first take up, so it waits a
# little before the first key.
keys() { as_user wtype -s 150 "$@" || fail "wtype $* failed"; }

# pointer move X Y | press | release: the mouse moves to X, Y of the
# screen (logical pixels), or its left button goes down or up; returns once
# the compositor has taken it.
pointer() {
    local before
    before="$(grep -c done "$RUN/pointer.out")"
    echo "$*" >&9
    taken() { [ "$(grep -c done "$RUN/pointer.out")" -gt "$before" ]; }
    poll 5 taken || fail "the pointer device did not take \"$*\": $(cat "$RUN/pointer.out")"
}

# shot NAME: a screenshot of the whole output, as $RUN/NAME.png.
shot() { as_user grim "$RUN/$1.png" || fail "grim failed"; }

# copied MODE: Edit > Copy, the selection's PNG into $RUN/picture.png, and
# pngcheck MODE on it; its complaint is left in $RUN/check.
copied() {
    keys -M alt e -m alt c
    runuser_paste image/png >"$RUN/picture.png" 2>"$RUN/check" || return 1
    "$PNGCHECK" "$1" "$RUN/picture.png" 2>"$RUN/check"
}
# runuser_paste TYPE: the selection as that type, as a program that pastes
# it would take it, given 10 seconds at most.
runuser_paste() { as_user timeout 10 wl-paste --no-newline -t "$1"; }

# Renders the default view and waits until the copied picture is finished.
render_default() {
    keys -M alt m -m alt s
    poll 20 copied png-done || fail "the render never finished: $(cat "$RUN/check")"
}

# wait_exit [SECONDS]: waits for the program to end; sets RC.
wait_exit() {
    local limit=$(( ${1:-10} * 20 ))
    for _ in $(seq "$limit"); do
        if ! kill -0 "$CLIENT_PID" 2>/dev/null; then
            wait "$CLIENT_RUNNER"
            RC=$?
            CLIENT_PID="" CLIENT_RUNNER=""
            return 0
        fi
        sleep 0.05
    done
    fail "the program did not end"
}
