# The program's web page and its browser tests: building the page, and the
# browser driver from npm. Sourced after lib.sh and lib_web.sh, not run.

# The browser tests drive Chromium and Firefox ESR, with a driver that npm
# installs (Debian's emscripten brings Debian's node along), and serve the
# page as a plain static host does, with Python's http.server.
VORN_PAGE_TEST_PACKAGES=(chromium firefox-esr python3)

VORN_PAGE_BUILD="$VORN_ROOT/build/wasm"
VORN_PAGE_DIR="$VORN_ROOT/build/web"
VORN_PAGE_DRIVER="$VORN_ROOT/build/web-driver"
# The page as the benchmarks' build puts it together: the same program,
# built for release as build/web is.
VORN_PAGE_BENCH_DIR="$VORN_WEB_BENCH/page"

# vorn_page_present DIR: whether DIR holds a page put together.
vorn_page_present() {
    [ -f "$1/vorn.wasm" ] || { echo "vorn: the page was not put together in $1" >&2; return 1; }
}

# vorn_page_build [cmake options...]: the dependencies, then the program for
# WebAssembly and its page, put together in build/web.
vorn_page_build() {
    vorn_web_deps || return 1
    vorn_web_build "$VORN_PAGE_BUILD" Release "-DVORN_WEB_PAGE_DIR=$VORN_PAGE_DIR" "$@" || return 1
    vorn_page_present "$VORN_PAGE_DIR"
}

# vorn_page_driver: puppeteer-core as the lockfile of tests/web pins it, in
# build/web-driver, unless it is there already for the same lockfile. No
# browser is downloaded: the tests drive Debian's Chromium.
vorn_page_driver() {
    vorn_ensure_packages "${VORN_PAGE_TEST_PACKAGES[@]}" || return 1
    if ! command -v npm >/dev/null 2>&1; then
        vorn_ensure_packages npm || return 1
    fi
    local lock="$VORN_ROOT/tests/web/package-lock.json" stamp="$VORN_PAGE_DRIVER/.stamp"
    if [ -f "$stamp" ] && cmp -s "$lock" "$stamp" && [ -d "$VORN_PAGE_DRIVER/node_modules/puppeteer-core" ]; then
        return 0
    fi
    rm -rf "$VORN_PAGE_DRIVER" && mkdir -p "$VORN_PAGE_DRIVER"
    cp "$VORN_ROOT/tests/web/package.json" "$lock" "$VORN_PAGE_DRIVER/"
    (cd "$VORN_PAGE_DRIVER" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
        { echo "vorn: npm could not install the browser driver of tests/web/package-lock.json" >&2; return 1; }
    cp "$lock" "$stamp"
}

# vorn_page_bench NATIVE [--quick]: the whole page in Chromium against the
# whole program built natively (NATIVE, bench_engine), on the same views,
# and the engine alone in the same browser (the WebAssembly benchmark that
# vorn_web_bench built, in a page of its own); run after vorn_web_bench,
# whose build holds both.
vorn_page_bench() {
    local native="$1"
    shift
    local engine="$VORN_WEB_BENCH/bench/wasm" out
    vorn_page_present "$VORN_PAGE_BENCH_DIR" || return 1
    vorn_page_driver || return 1
    [ -f "$engine/bench_wasm.js" ] || { echo "vorn: no WebAssembly benchmark in $engine" >&2; return 1; }
    cp "$VORN_ROOT/bench/page/engine.html" "$engine/"
    out="$(VORN_WEB_DIR="$VORN_PAGE_BENCH_DIR" NODE_PATH="$VORN_PAGE_DRIVER/node_modules" \
        node "$VORN_ROOT/bench/page/bench_page.js" --native "$native" --engine "$engine" "$@")" || return 1
    printf '%s\n' "$out" | awk -F'\t' '
        $1 == "page" { order[++n] = $2; page[$2] = $3; nat[$2] = $4; frames[$2] = $5; cores = $6
                       if ($7 != "exact") bad = bad " native:" $2 }
        $1 == "engine" { one[$2] = $7; eng[$2] = $5 * $6 / $8; threads = $4; if ($9 != "exact") bad = bad " engine:" $2 }
        END {
            printf "\nThe whole page in Chromium (told of %d processors; the engine uses %d threads) against the whole\n", cores, threads
            printf "program natively (headless host), the same views and sizes, taking turns in this run; a page render\n"
            printf "is timed from the key that chose Start to the last frame that drew on the canvas\n\n"
            printf "%-5s %9s %9s %9s %11s %9s %11s %7s %9s\n", "view", "page", "native", "page/", "engine in", "page/", "engine/", "frames", "engine one"
            printf "%-5s %9s %9s %9s %11s %9s %11s %7s %9s\n", "", "ms", "ms", "native", "Chromium ms", "engine", "native", "", "G/s"
            for (i = 1; i <= n; i++) {
                k = order[i]
                printf "%-5s %9.1f %9.1f %9.2f %11.1f %9.2f %11.2f %7d %9.2f\n", k, page[k] * 1e3, nat[k] * 1e3,
                    page[k] / nat[k], eng[k] * 1e3, page[k] / eng[k], eng[k] / nat[k], frames[k], one[k] / 1e9
            }
            printf "\ngoal: page/native <= 2.0 on E (typed into Options as closely as its fields take E)\n"
            printf "engine in Chromium: the engine alone on every thread of the page, rows asked bottom-up (bench_wasm);\n"
            printf "page/engine is what the page adds to it (hand-over, presents, frames), engine/native what WebAssembly costs\n"
            printf "results %s\n", bad == "" ? "bit-exact everywhere" : "DIFFER:" bad
        }'
}

# vorn_load_bench [--quick]: what the page costs to load, in Chromium with
# the network throttled to a phone's 4G; run after vorn_page_bench, which
# installs the driver.
vorn_load_bench() {
    local out
    vorn_page_present "$VORN_PAGE_BENCH_DIR" || return 1
    out="$(VORN_WEB_DIR="$VORN_PAGE_BENCH_DIR" NODE_PATH="$VORN_PAGE_DRIVER/node_modules" \
        node "$VORN_ROOT/bench/page/bench_load.js" "$@")" || return 1
    printf '%s\n' "$out" | awk -F'\t' '
        $1 == "load" { order[++n] = $2; best[$2] = $3; median[$2] = $4 }
        $1 == "files" { bytes = $2; gzipped = $3 }
        END {
            what["first"] = "first visit, the server sending the isolation headers"
            what["static"] = "first visit to a plain static server (one reload)"
            what["again"] = "next visit, from the kept files"
            printf "\nThe page from navigation to the title screen in Chromium, the network of the page and its\n"
            printf "service worker throttled to a phone'"'"'s fast 4G (9 Mbit/s down, 165 ms round trips), files gzipped\n\n"
            printf "%-55s %9s %9s\n", "visit", "best s", "median s"
            for (i = 1; i <= n; i++) printf "%-55s %9.2f %9.2f\n", what[order[i]], best[order[i]], median[order[i]]
            printf "\nthe page'"'"'s files: %.2f MB, %.2f MB gzipped (goal: at most 1 MB gzipped)\n", bytes / 1e6, gzipped / 1e6
        }'
}
