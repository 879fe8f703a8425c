# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: installs what the build needs and
# builds a Release tree in build/. Sourced, not run.

SETKOVID_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$SETKOVID_ROOT/build}

# Debian packages for the program and its tests; the fonts stand in for the
# window's faces, the X tools drive the real window in the tests, the D-Bus
# and AT-SPI line lets a test read the window as a screen reader does, the
# desktops' window managers and a Wayland compositor host the window, the
# last line validates the desktop files and builds and inspects the .deb.
SETKOVID_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libxcb1-dev
    fonts-liberation2 fonts-dejavu-core
)
SETKOVID_TEST_PACKAGES=(
    libgtest-dev
    xvfb x11-xkb-utils openbox jwm xdotool wmctrl x11-utils imagemagick xclip
    dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
    xfwm4 mutter kwin-x11 weston qt6-wayland xwayland
    appstream desktop-file-utils dpkg-dev file lintian
)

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
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive $line
}

setkovid_build() {
    cmake -S "$SETKOVID_ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
