# Shared by the set-up scripts: installs missing Debian packages and builds.
# Sourced, not run.

VORN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building, testing and running need, as Debian 12 packages.
VORN_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev
    libx11-dev libxext-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation
    libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev)
# The X server and the Wayland compositor of the tests, and the tools that
# drive and read them.
VORN_TEST_PACKAGES=(xvfb xauth xdotool xclip x11-utils desktop-file-utils fonttools
    sway weston wtype grim wl-clipboard jq util-linux)
# What ./scripts/package and its test need besides.
VORN_PACKAGE_PACKAGES=(build-essential dpkg-dev debhelper lintian man-db)

vorn_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "vorn: root rights are needed to install: $*" >&2
        return 1
    fi
}

# Installs whichever of the named packages are missing.
vorn_ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "vorn: installing ${missing[*]}"
    vorn_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
        vorn_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# vorn_build DIR BUILD_TYPE [cmake options...]
vorn_build() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$VORN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null &&
        cmake --build "$dir" --parallel "$(nproc)"
}

# The address, leak and undefined-behaviour sanitizers, for the second test
# build and the soak, with the check of a double converted to an integer
# that cannot hold it, which GCC's "undefined" leaves out.
VORN_SANITIZE="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
VORN_SANITIZE="$VORN_SANITIZE -fno-omit-frame-pointer"

# vorn_sanitizer_env: what the sanitized runs need: fontconfig's caches live
# as long as the process, so they are left out of the leak report.
vorn_sanitizer_env() {
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$VORN_ROOT/tests/lsan.supp:print_suppressions=0"
}
