# Shared by the tests under a real X server, and sourced by them once CASE
# is set: a scratch folder, the X server, the failure report, and waits that
# poll with a time limit. The client under test writes its output into
# $WORK/out and $WORK/err, and its process id is CLIENT_PID; another
# program that a test starts beside it is OTHER_PID.
set -u
WORK="$(mktemp -d)"
CLIENT_PID="" SERVER_PID="" OTHER_PID=""
TITLE="Quil's Mandelbrot Program"

cleanup() {
    [ -n "$CLIENT_PID" ] && { kill -KILL "$CLIENT_PID"; wait "$CLIENT_PID"; } 2>/dev/null
    [ -n "$OTHER_PID" ] && { kill -KILL "$OTHER_PID"; wait "$OTHER_PID"; } 2>/dev/null
    [ -n "$SERVER_PID" ] && { kill -KILL "$SERVER_PID"; wait "$SERVER_PID"; } 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($CASE): $*" >&2
    [ -f "$WORK/out" ] && { echo "--- client stdout" >&2; cat "$WORK/out" >&2; }
    [ -f "$WORK/err" ] && { echo "--- client stderr" >&2; cat "$WORK/err" >&2; }
    exit 1
}

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds.
poll() {
    local limit=$(( $1 * 20 ))
    shift
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# start_server [WIDTHxHEIGHT]: starts an Xvfb of this test's own on a free
# display, with a screen of 1280x1024 unless told; sets DISPLAY and SERVER_PID.
start_server() {
    command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${1:-1280x1024}x24" 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    SERVER_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$SERVER_PID" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || { echo "SKIP: Xvfb cannot start: $(tail -1 "$WORK/xvfb.log")"; exit 77; }
    export DISPLAY=":$(head -1 "$WORK/display")"
}

use_shared_server() {
    if [ -n "${VORN_X11_DISPLAY:-}" ]; then
        export DISPLAY="$VORN_X11_DISPLAY"
    else
        start_server
    fi
}

# wait_exit [SECONDS]: waits for the client to end; sets RC.
wait_exit() {
    local limit=$(( ${1:-10} * 20 ))
    for _ in $(seq "$limit"); do
        if ! kill -0 "$CLIENT_PID" 2>/dev/null; then
            wait "$CLIENT_PID"
            RC=$?
            CLIENT_PID=""
            return 0
        fi
        sleep 0.05
    done
    fail "the client did not end"
}

# expect_prop PROPERTY TEXT: xprop shows PROPERTY of WIN with TEXT in it.
expect_prop() {
    local got
    got="$(LC_ALL=C.UTF-8 timeout 5 xprop -id "$WIN" "$1")"
    [[ "$got" == *"$2"* ]] || fail "$1 is \"$got\", wanted \"$2\" in it"
}

# wait_popup: waits for a pop-up menu of the client, a visible window of its
# class beside the main window WIN; sets POPUP.
wait_popup() {
    POPUP=""
    for _ in $(seq 200); do
        POPUP="$(xdotool search --all --onlyvisible --pid "$CLIENT_PID" --class '^Vorn$' 2>/dev/null | grep -vx "$WIN" | head -1)"
        [ -n "$POPUP" ] && return 0
        sleep 0.05
    done
    fail "no pop-up menu"
}
