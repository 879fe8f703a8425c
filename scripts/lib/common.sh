# SPDX-License-Identifier: GPL-3.0-or-later
# What the scripts share; sourced by each of them and by .ci/run, not run:
#   - the tree, and its build trees as CMakePresets.json names them;
#   - the Debian packages of the program and of its tests, and their install;
#   - steps: a heading with the time since the script began, the list of what
#     failed, and a closing line that prints the list again.

SETKOVID_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-$SETKOVID_ROOT/build}
# JOBS, when set, is how many jobs a build or a test run takes at once.
SETKOVID_JOBS=${JOBS:-$(nproc)}
# The suite's tests spend most of their time waiting on X servers, window
# managers and the window's own timers: two at a time keep 2 cores half busy.
# So the suite, and its run under the sanitizers, runs at least 8 at once,
# which on 2 cores takes half the time.
# TEST_JOBS sets it.
SETKOVID_TEST_JOBS=${TEST_JOBS:-$((SETKOVID_JOBS > 8 ? SETKOVID_JOBS : 8))}

# Debian packages for the program and its tests; the fonts stand in for the
# window's faces, the X tools drive the real window in the tests, the D-Bus
# and AT-SPI line lets a test read the window as a screen reader does, the
# desktops' window managers and a Wayland compositor host the window, the
# last line validates the desktop files and builds and inspects the .deb.
SETKOVID_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libxcb1-dev libxcb-icccm4-dev
    fonts-liberation2 fonts-dejavu-core
)
SETKOVID_TEST_PACKAGES=(
    libgtest-dev
    xvfb x11-xkb-utils openbox jwm xdotool wmctrl x11-utils imagemagick xclip
    dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
    xfwm4 mutter kwin-x11 i3-wm sway weston qt6-wayland xwayland
    appstream desktop-file-utils dpkg-dev file lintian
)
# What scripts/windows needs on the machine itself: the build root's maker,
# and Wine with the X tools for the Windows program's tests (the build's own
# packages go into its root, not here).
SETKOVID_WINDOWS_PACKAGES=(
    mmdebstrap mount
    wine wine64 xvfb x11-xkb-utils openbox xdotool wmctrl x11-utils imagemagick procps locales
)

# setkovid_install PACKAGE...: installs those that are missing, as root; not
# as root it prints the line to run and stops the script.
setkovid_install() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Не хватает пакетов. Установите их от имени root:" >&2
        echo "  apt-get update && $line" >&2
        exit 1
    fi
    # One apt-get at a time on the machine: CI makes build roots in the
    # background while other steps install what they need.
    (
        flock 9
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive $line
    ) 9>/var/lib/setkovid-apt.lock
}

# --- build trees ------------------------------------------------------------
# setkovid_tree PRESET: the folder of PRESET's tree; CMakePresets.json puts
# each in build-PRESET, the release tree in build.
setkovid_tree() {
    if [ "$1" = release ]; then
        echo "$SETKOVID_ROOT/build"
    else
        echo "$SETKOVID_ROOT/build-$1"
    fi
}

# setkovid_configure PRESET [CMAKE-ARGUMENTS...]: configures PRESET's tree;
# the arguments come on top of the preset's (-B DIR moves the tree).
setkovid_configure() {
    local preset=$1
    shift
    cmake -S "$SETKOVID_ROOT" --preset "$preset" "$@"
}

# setkovid_build [CMAKE-ARGUMENTS...]: configures and builds the release tree
# in BUILD_DIR (build/ unless set).
setkovid_build() {
    setkovid_configure release -B "$BUILD_DIR" "$@"
    cmake --build "$BUILD_DIR" --parallel "$SETKOVID_JOBS"
}

# --- steps ------------------------------------------------------------------
SETKOVID_MARK='==='
SETKOVID_BEGAN=$SECONDS
SETKOVID_FAILURES=()

# setkovid_step NAME: the heading of a step, with the time since the start.
setkovid_step() {
    printf '\n%s %s (at %d s)\n' "$SETKOVID_MARK" "$1" $((SECONDS - SETKOVID_BEGAN))
}

# setkovid_failed WHAT: puts WHAT on the list of failures and says so.
setkovid_failed() {
    SETKOVID_FAILURES+=("$1")
    echo "FAILED: $1"
}

# setkovid_run NAME COMMAND...: COMMAND as a step of its own, in a subshell
# that stops at its first failing command; a failure is put on the list and
# the script goes on. Call it as a command of its own, not in a condition,
# where bash would not stop at a failure inside.
setkovid_run() {
    local name=$1 began=$SECONDS status errexit=${-//[^e]/}
    shift
    setkovid_step "$name"
    set +e
    (set -e; "$@")
    status=$?
    [ -n "$errexit" ] && set -e
    if [ "$status" = 0 ]; then
        printf '%s %s: passed, %d s\n' "$SETKOVID_MARK" "$name" $((SECONDS - began))
    else
        printf '%s %s: FAILED, %d s\n' "$SETKOVID_MARK" "$name" $((SECONDS - began))
        SETKOVID_FAILURES+=("$name")
    fi
}

# setkovid_finish WHAT: the closing lines, the time and every failure again;
# fails when anything on the list did.
setkovid_finish() {
    printf '\n%s %s: %d s\n' "$SETKOVID_MARK" "$1" $((SECONDS - SETKOVID_BEGAN))
    if [ ${#SETKOVID_FAILURES[@]} -gt 0 ]; then
        printf 'FAILED: %s\n' "${SETKOVID_FAILURES[@]}"
        return 1
    fi
    echo "$1: all passed"
}
# What scripts/web needs on the machine itself: the build root's maker, the
# browser and its driver for the page's tests, and for the school's server
# the package's tools and the test's own certificate authority (the build's
# own packages go into its root, not here).
SETKOVID_WEB_PACKAGES=(
    mmdebstrap mount
    chromium firefox-esr webkit2gtk-driver xvfb
    python3 python3-websocket python3-pil procps
    dpkg-dev lintian openssl libnss3-tools
)

# setkovid_install_node: node and npm, for the browser tests' clients
# (tests/web/package.json): Debian's, where the machine has none on its PATH
# (a node of another origin may carry its own npm, which Debian's conflicts with).
setkovid_install_node() {
    command -v node >/dev/null && command -v npm >/dev/null && return 0
    setkovid_install nodejs npm
}
