# The WebAssembly build: Debian's emscripten, and the libraries the program
# links (zlib, libpng, FreeType) built for WebAssembly from Debian's own
# source packages into build/web-deps. Sourced after lib.sh, not run.

# Every WebAssembly build also embeds the faces of fonts-liberation that the
# program draws with, cut down by fonttools to the characters it can show.
VORN_WEB_PACKAGES=(emscripten llvm-14 dpkg-dev xz-utils bzip2 make cmake ninja-build libgtest-dev
    fonts-liberation fonttools)

VORN_WEB_DEPS="$VORN_ROOT/build/web-deps"
VORN_WEB_PREFIX="$VORN_WEB_DEPS/install"
# The benchmarks' build, for release and without the tests, which puts the
# page together too, in its folder page/.
VORN_WEB_BENCH="$VORN_ROOT/build/web-bench"

# The source packages, and the suites they are taken from. The security
# suite is left out: its pool does not always hold the sources of what it
# serves, while the main suite holds those of every point release.
VORN_WEB_SOURCES=(zlib libpng1.6 freetype)
VORN_WEB_MIRROR="http://deb.debian.org/debian"
VORN_WEB_SUITES=(bookworm bookworm-updates)

# Everything built for the browser runs among the program's threads and may
# use two-lane vectors. No fused multiply-add exists in WebAssembly without
# relaxed SIMD, which stays off.
VORN_WEB_CFLAGS="-O2 -pthread -msimd128 -ffp-contract=off"

# vorn_web_env: what Debian's emscripten needs to run. Its tools look for
# their JavaScript modules where Debian's node keeps them, which a node from
# elsewhere does not search; and its output, run by a node that has fetch(),
# would try to fetch its .wasm file as a URL.
vorn_web_env() {
    export NODE_PATH=/usr/share/nodejs
    export VORN_NODE_FLAGS="--no-experimental-fetch"
}

# vorn_web_apt ARGS...: apt-get with a sources list and state of the build's
# own, so that the machine's apt configuration and lists are left as they are.
vorn_web_apt() {
    local apt="$VORN_WEB_DEPS/apt"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=-"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
    # As root apt downloads as the user _apt, who cannot write into the build
    # folder of whoever cloned the project.
    [ "$(id -u)" -eq 0 ] && opts+=(-o "APT::Sandbox::User=root")
    apt-get -q "${opts[@]}" "$@"
}

# vorn_web_fetch: the source packages, unpacked with Debian's patches into
# build/web-deps/src. FreeType is taken at the version the desktop build
# links, where the mirror still has it, so that both render the same glyphs.
vorn_web_fetch() {
    local apt="$VORN_WEB_DEPS/apt" suite
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$VORN_WEB_DEPS/src"
    : >"$apt/sources.list"
    for suite in "${VORN_WEB_SUITES[@]}"; do
        echo "deb-src $VORN_WEB_MIRROR $suite main" >>"$apt/sources.list"
    done
    vorn_web_logged lists vorn_web_apt update || { echo "vorn: apt-get update of the source lists failed" >&2; return 1; }
    local wanted=() p v
    for p in "${VORN_WEB_SOURCES[@]}"; do
        v=""
        [ "$p" = freetype ] && v="$(dpkg-query -W -f='${Version}' libfreetype6 2>/dev/null || true)"
        if [ -n "$v" ] && vorn_web_apt source --print-uris "$p=$v" >/dev/null 2>&1; then
            wanted+=("$p=$v")
        else
            wanted+=("$p")
        fi
    done
    rm -rf "$VORN_WEB_DEPS/src" && mkdir -p "$VORN_WEB_DEPS/src"
    (cd "$VORN_WEB_DEPS/src" && vorn_web_logged sources vorn_web_apt source "${wanted[@]}") ||
        { echo "vorn: apt-get source ${wanted[*]} failed" >&2; return 1; }
}

# vorn_web_srcdir NAME: the unpacked source folder of a source package.
vorn_web_srcdir() {
    local d
    for d in "$VORN_WEB_DEPS/src/$1"-*/; do
        [ -d "$d" ] && { echo "${d%/}"; return 0; }
    done
    echo "vorn: no unpacked source of $1 in $VORN_WEB_DEPS/src" >&2
    return 1
}

# vorn_web_cmake_dep NAME SRC [cmake options...]: one CMake-built library,
# static, installed into the prefix.
vorn_web_cmake_dep() {
    local name="$1" src="$2"
    shift 2
    local b="$VORN_WEB_DEPS/build/$name"
    emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_C_FLAGS=$VORN_WEB_CFLAGS" "-DCMAKE_INSTALL_PREFIX=$VORN_WEB_PREFIX" \
        "-DCMAKE_FIND_ROOT_PATH=$VORN_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$b" --parallel "$(vorn_jobs)" &&
        cmake --install "$b"
}

# vorn_web_logged NAME COMMAND...: runs a step with its output in
# build/web-deps/logs/NAME.log, and shows the end of the log if it fails.
vorn_web_logged() {
    local log="$VORN_WEB_DEPS/logs/$1.log"
    shift
    mkdir -p "$VORN_WEB_DEPS/logs"
    "$@" >"$log" 2>&1 && return 0
    tail -n 30 "$log" >&2
    echo "vorn: the whole output is in $log" >&2
    return 1
}

# vorn_jobs: how many compilers to run at once.
vorn_jobs() {
    echo "${VORN_JOBS:-$(nproc)}"
}

# vorn_web_timed WHAT COMMAND...: runs a step and says how long it took.
vorn_web_timed() {
    local what="$1" t0=$SECONDS
    shift
    "$@" || { echo "vorn: $what failed" >&2; return 1; }
    echo "vorn: $what took $((SECONDS - t0)) s"
}

vorn_web_build_deps() {
    local zsrc psrc fsrc
    zsrc="$(vorn_web_srcdir zlib)" && psrc="$(vorn_web_srcdir libpng1.6)" && fsrc="$(vorn_web_srcdir freetype)" ||
        return 1
    rm -rf "$VORN_WEB_PREFIX" "$VORN_WEB_DEPS/build"
    mkdir -p "$VORN_WEB_DEPS/build/zlib"
    vorn_web_logged zlib vorn_web_zlib "$zsrc" || return 1
    vorn_web_logged libpng vorn_web_cmake_dep libpng "$psrc" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF || return 1
    # FreeType as Debian configures it (no bzip2, no HarfBuzz), less Brotli,
    # which only WOFF2 web fonts need.
    vorn_web_logged freetype vorn_web_cmake_dep freetype "$fsrc" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# zlib's own configure script, which knows how to make the static library
# alone, in a copy of the source.
vorn_web_zlib() (
    cd "$VORN_WEB_DEPS/build/zlib" && cp -r "$1"/. . &&
        CFLAGS="$VORN_WEB_CFLAGS" emconfigure ./configure --static --prefix="$VORN_WEB_PREFIX" &&
        emmake make -j"$(vorn_jobs)" libz.a && emmake make install
)

# vorn_web_deps: installs emscripten and what fetching source packages
# needs, then fetches and builds the libraries, unless the prefix already
# holds them for the same sources and flags.
vorn_web_deps() {
    vorn_ensure_packages "${VORN_WEB_PACKAGES[@]}" || return 1
    vorn_web_env
    local stamp="$VORN_WEB_PREFIX/.stamp" want
    want="$(printf '%s\n' "${VORN_WEB_SOURCES[@]}" "$VORN_WEB_CFLAGS" "$(emcc -dumpversion 2>/dev/null)" \
        "$(dpkg-query -W -f='${Version}' libfreetype6 2>/dev/null || true)")"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
        return 0
    fi
    vorn_web_timed "fetching the source packages" vorn_web_fetch || return 1
    vorn_web_timed "building zlib, libpng and FreeType for WebAssembly" vorn_web_build_deps || return 1
    echo "$want" >"$stamp"
}

# vorn_web_build DIR BUILD_TYPE [cmake options...]: the project for
# WebAssembly, against the libraries of vorn_web_deps.
vorn_web_build() {
    local dir="$1" type="$2"
    shift 2
    vorn_web_env
    emcmake cmake -S "$VORN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        "-DCMAKE_FIND_ROOT_PATH=$VORN_WEB_PREFIX" "-DCMAKE_PREFIX_PATH=$VORN_WEB_PREFIX" \
        "-DVORN_GTEST_SOURCE=/usr/src/googletest" "$@" >/dev/null &&
        cmake --build "$dir" --parallel "$(vorn_jobs)"
}

# vorn_web_bench NATIVE [--quick]: the engine's rates built natively (the
# program NATIVE, bench/wasm) and for WebAssembly under node, on the same
# views, one after the other, and their ratios.
vorn_web_bench() {
    local native="$1"
    shift
    vorn_web_deps || return 1
    local build="$VORN_WEB_BENCH" log
    if ! log=$(vorn_web_build "$build" Release -DVORN_TESTS=OFF -DVORN_BENCH=ON 2>&1); then
        echo "$log" >&2
        return 1
    fi
    local n w rc=0
    n="$("$native" "$@")" || rc=1
    w="$(node $VORN_NODE_FLAGS "$build/bench/wasm/bench_wasm.js" "$@")" || rc=1
    printf '%s\n' "$n" | sed 's/^/native\t/' >"$build/rates.txt"
    printf '%s\n' "$w" | sed 's/^/wasm\t/' >>"$build/rates.txt"
    awk -F'\t' -v node="$(node --version)" '
        $2 == "ceiling" { ceil[$1] = $4; threads = $3; next }
        $2 == "arith" { arith[$1] = $3; next }
        { key = $2; if ($1 == "native") { order[++nv] = key; npath = $3; nOne[key] = $7; nAll[key] = $8; loop[key] = $5 }
          else { wpath = $3; wOne[key] = $7; wAll[key] = $8; threads = $4 }
          if ($9 != "exact") bad = bad " " $1 ":" key }
        END {
            printf "\nWebAssembly engine (%s under node %s) against the native one (%s), the same views in this run\n", wpath, node, npath
            printf "rates in pixel-iterations per second (G = 1e9); one: one thread; all: the row source on %d threads;\n", threads
            printf "arith: the path%ss arithmetic alone on one thread, %.2f G/s in WebAssembly, %.2f G/s natively\n\n", "\047",
                arith["wasm"] / 1e9, arith["native"] / 1e9
            printf "%-5s %9s %9s %9s %9s %9s %9s %9s %9s %12s\n", "view", "scalar s", "nat one", "wasm one", "wasm one/", "nat one/",
                "wasm/nat", "nat all", "wasm all", "wasm all/"
            printf "%-5s %9s %9s %9s %9s %9s %9s %9s %9s %12s\n", "", "(native)", "G/s", "G/s", "arith", "arith", "one", "G/s", "G/s",
                "(thr x one)"
            for (i = 1; i <= nv; i++) {
                k = order[i]
                printf "%-5s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %12.2f\n", k, loop[k], nOne[k] / 1e9, wOne[k] / 1e9,
                    (arith["wasm"] > 0 ? wOne[k] / arith["wasm"] : 0), (arith["native"] > 0 ? nOne[k] / arith["native"] : 0),
                    wOne[k] / nOne[k], nAll[k] / 1e9, wAll[k] / 1e9, wAll[k] / (threads * wOne[k])
            }
            printf "\ngoals: wasm one/arith >= 0.8 on A, B and E; wasm/nat one >= 0.45;\n"
            printf "wasm all/(thr x one) >= 0.7 where the scalar loop takes a second or more\n"
            printf "(D and F are symmetric, so their row source copies mirror rows that one thread computes; E is not)\n"
            printf "machine ceiling now: %d threads of independent kernel work give %.1fx one thread natively, %.1fx in WebAssembly\n",
                threads, ceil["native"], ceil["wasm"]
            printf "results %s\n", bad == "" ? "bit-exact everywhere" : "DIFFER:" bad
        }' "$build/rates.txt"
    return $rc
}
