# The program's web page and its browser tests: building the page, and the
# browser driver from npm. Sourced after lib.sh and lib_web.sh, not run.

# The page embeds the faces of fonts-liberation that the program draws
# with, cut down by fonttools to the characters it can show; the browser
# tests drive Chromium, with a driver that npm installs (Debian's
# emscripten brings Debian's node along).
VORN_PAGE_PACKAGES=(fonts-liberation fonttools)
VORN_PAGE_TEST_PACKAGES=(chromium)

VORN_PAGE_BUILD="$VORN_ROOT/build/wasm"
VORN_PAGE_DIR="$VORN_ROOT/build/web"
VORN_PAGE_DRIVER="$VORN_ROOT/build/web-driver"

# vorn_page_build [cmake options...]: the dependencies, then the program for
# WebAssembly and its page, put together in build/web.
vorn_page_build() {
    vorn_ensure_packages "${VORN_PAGE_PACKAGES[@]}" || return 1
    vorn_web_deps || return 1
    vorn_web_build "$VORN_PAGE_BUILD" Release "-DVORN_WEB_PAGE_DIR=$VORN_PAGE_DIR" "$@" || return 1
    [ -f "$VORN_PAGE_DIR/vorn.wasm" ] || { echo "vorn: the page was not put together in $VORN_PAGE_DIR" >&2; return 1; }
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
