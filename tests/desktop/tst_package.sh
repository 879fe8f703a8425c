#!/usr/bin/env bash
# The Debian package, built with CPack from the build tree.
#   contents: its control fields and file list are what a school's admin and
#             apt need, and the program in it is stripped.
#   install:  (root only) apt installs it into this machine, the installed
#             program opens its window under Xvfb and closes, and the package
#             is removed again.
# Usage: tst_package.sh BUILD_DIR contents|install VERSION
set -euo pipefail
BUILD=$1 MODE=$2 VERSION=$3
APP_ID=ru.setkovid.Setkovid
SKIP=77

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

if [ "$MODE" = install ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: installing the package into the machine needs root"
        exit $SKIP
    fi
    if dpkg-query -W -f='${Status}' setkovid 2>/dev/null | grep -q 'ok installed'; then
        echo "SKIP: setkovid is already installed here; the test leaves it alone"
        exit $SKIP
    fi
fi

WORK=$(mktemp -d)
# apt reads a local .deb as its sandbox user.
chmod 755 "$WORK"
cleanup_work() { rm -rf "$WORK"; }
trap cleanup_work EXIT

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK" >"$WORK/cpack.log" 2>&1 \
    || { cat "$WORK/cpack.log"; fail "cpack"; }
ARCH=$(dpkg --print-architecture)
DEB=$WORK/setkovid_${VERSION}_$ARCH.deb
[ -f "$DEB" ] || fail "no $(basename "$DEB"); cpack made: $(cd "$WORK" && ls ./*.deb 2>/dev/null)"

if [ "$MODE" = contents ]; then
    field() { dpkg-deb -f "$DEB" "$1"; }
    expect_field() {
        local got; got=$(field "$1")
        [ "$got" = "$2" ] || fail "$1 is '$got', not '$2'"
    }
    expect_field Package setkovid
    expect_field Version "$VERSION"
    expect_field Architecture "$ARCH"
    expect_field Section education
    field Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+>$' || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
    [ -n "$(field Description)" ] || fail "no Description"
    # One dependency by hand, the libraries by dpkg-shlibdeps (with versions).
    deps=$(field Depends | tr -d ' ' | tr ',' '\n')
    grep -qx 'fonts-liberation2' <<<"$deps" || fail "Depends lacks fonts-liberation2: $(field Depends)"
    grep -qx 'libqt6widgets6(>=[0-9.~+-]*)' <<<"$deps" || fail "Depends lacks libqt6widgets6 from shlibdeps: $(field Depends)"
    pass "control: $(field Package) $(field Version) $(field Section); Depends: $(field Depends)"

    expected="./usr/bin/setkovid
./usr/share/applications/$APP_ID.desktop
./usr/share/icons/hicolor/48x48/apps/$APP_ID.png
./usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
./usr/share/metainfo/$APP_ID.metainfo.xml"
    actual=$(dpkg-deb -c "$DEB" | grep -v '^d' | awk '{print $6}' | LC_ALL=C sort)
    diff -u <(echo "$expected") <(echo "$actual") || fail "the package's files differ from the list (- expected, + packaged)"
    pass "file list"

    dpkg-deb -x "$DEB" "$WORK/root"
    info=$(file -b "$WORK/root/usr/bin/setkovid")
    case "$info" in *", stripped"*) ;; *) fail "the packaged program is not stripped: $info" ;; esac
    pass "the program is stripped"
    exit 0
fi

[ "$MODE" = install ] || fail "unknown mode '$MODE'"

APT=(apt-get -y -q -o DPkg::Lock::Timeout=120)
INSTALLED=
remove_package() {
    [ -n "$INSTALLED" ] || return 0
    DEBIAN_FRONTEND=noninteractive "${APT[@]}" remove setkovid >"$WORK/remove.log" 2>&1 \
        || { cat "$WORK/remove.log" >&2; return 1; }
    INSTALLED=
}
trap 'remove_package; cleanup_work' EXIT

INSTALLED=yes
DEBIAN_FRONTEND=noninteractive "${APT[@]}" install --no-install-recommends "$DEB" >"$WORK/install.log" 2>&1 \
    || { cat "$WORK/install.log"; fail "apt-get install"; }
[ "$(dpkg-query -W -f='${Status} ${Version}' setkovid)" = "install ok installed $VERSION" ] \
    || fail "dpkg does not list setkovid $VERSION as installed"
[ -x /usr/bin/setkovid ] || fail "no /usr/bin/setkovid after the install"
pass "apt-get install ./$(basename "$DEB")"

APP=/usr/bin/setkovid
source "$(dirname "$0")/../e2e/xsession.sh"
trap 'cleanup; remove_package; cleanup_work' EXIT
start_x openbox
start_app
pass "the installed program's window appears and is painted"

# On X11 the desktop finds the running window's menu entry by its class.
class=$(xprop -id "$WID" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
wm_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$APP_ID.desktop")
[ -n "$class" ] && [ "$class" = "$wm_class" ] \
    || fail "the window's class '$class' is not the menu entry's StartupWMClass '$wm_class'"
pass "the window belongs to the installed menu entry (class $class)"

wmctrl -i -c "$WID"
wait_app_end
[ "$APP_STATUS" = 0 ] || fail "closing the window: the program ended with '$APP_STATUS'"
pass "closing the window ends the program"

remove_package || fail "apt-get remove setkovid"
! dpkg-query -W -f='${Status}' setkovid 2>/dev/null | grep -q 'ok installed' || fail "setkovid is still installed"
[ ! -e /usr/bin/setkovid ] && [ ! -e "/usr/share/applications/$APP_ID.desktop" ] || fail "the removal left the program's files"
pass "apt-get remove setkovid leaves nothing behind"
