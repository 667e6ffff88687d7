#!/usr/bin/env bash
# A whole render of the default view at the highest limit through the
# Wayland host (a headless sway) against the X11 host (Xvfb), on this
# machine, as a ratio. Each round runs bench_hosts once on each, in turns,
# and the best render of each run is kept; the medians are compared.
#
#   bench/hosts.sh BENCH_HOSTS [ROUNDS] [RENDERS]
CASE=bench BENCH="$1" ROUNDS="${2:-5}" RENDERS="${3:-5}"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/wayland/lib.sh"
command -v Xvfb >/dev/null || skip "Xvfb is not installed"

start_sway
cp "$BENCH" "$RUN/bench_hosts"
[ "$(id -u)" -eq 0 ] && chown "$TEST_USER:" "$RUN/bench_hosts"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$RUN/display" 2>"$RUN/xvfb.log" &
XVFB_PID=$!
OTHERS+=("$XVFB_PID")
poll 10 test -s "$RUN/display" || fail "Xvfb did not start"
X11_DISPLAY=":$(head -1 "$RUN/display")"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >"$RUN/wayland.times"
: >"$RUN/x11.times"
for round in $(seq "$ROUNDS"); do
    as_user env VORN_HOST=wayland "$RUN/bench_hosts" "$RENDERS" >>"$RUN/wayland.times" || fail "the run on Wayland failed"
    env -i PATH=/usr/bin:/bin HOME="$RUN" DISPLAY="$X11_DISPLAY" VORN_HOST=x11 "$BENCH" "$RENDERS" >>"$RUN/x11.times" ||
        fail "the run on X11 failed"
done
wl="$(median <"$RUN/wayland.times")"
x11="$(median <"$RUN/x11.times")"
echo "Whole render, default view 392x316 at L65535, best of $RENDERS, median of $ROUNDS rounds:"
printf '  Wayland host (headless sway)  %.4f s\n' "$wl"
printf '  X11 host (Xvfb)               %.4f s\n' "$x11"
awk -v a="$wl" -v b="$x11" 'BEGIN { printf "  Wayland / X11                 %.3f\n", a / b }'
