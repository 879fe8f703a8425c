#!/usr/bin/env bash
# An install into a fresh prefix puts exactly the program, its menu entry, its
# icons and its AppStream description in place, the desktop's validators
# accept them, and the files name each other by the names they are installed as.
# Usage: tst_installed_files.sh BUILD_DIR VERSION
set -euo pipefail
BUILD=$1 VERSION=$2
APP_ID=ru.setkovid.Setkovid

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 \
    || { cat "$WORK/install.log"; fail "cmake --install"; }

# Anything more is a stray install() rule; anything less, a lost one.
expected="bin/setkovid
share/applications/$APP_ID.desktop
share/icons/hicolor/48x48/apps/$APP_ID.png
share/icons/hicolor/scalable/apps/$APP_ID.svg
share/metainfo/$APP_ID.metainfo.xml"
actual=$(cd "$PREFIX" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
diff -u <(echo "$expected") <(echo "$actual") || fail "the installed files differ from the list (- expected, + installed)"
pass "exactly the expected files"

# validate-tree is validate plus the checks between the files of the tree,
# such as the launchable naming a desktop file that is really installed.
appstreamcli validate-tree --pedantic --no-net "$PREFIX" || fail "appstreamcli rejects the installed metainfo"
pass "appstreamcli validate-tree --pedantic"

METAINFO=$PREFIX/share/metainfo/$APP_ID.metainfo.xml
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metainfo's release is not version $VERSION"
pass "the metainfo's release is version $VERSION"

# desktop-file-validate exits 0 on mere warnings: any output is a failure here.
DESKTOP=$PREFIX/share/applications/$APP_ID.desktop
out=$(desktop-file-validate "$DESKTOP" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
pass "desktop-file-validate"

key() { sed -n "s/^$1=//p" "$DESKTOP"; }
[ -x "$PREFIX/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not an installed program"
icon=$(key Icon)
[ -f "$PREFIX/share/icons/hicolor/48x48/apps/$icon.png" ] && [ -f "$PREFIX/share/icons/hicolor/scalable/apps/$icon.svg" ] \
    || fail "Icon=$icon is not an installed hicolor icon"
pass "the menu entry names the installed program and icons"

# The theme's 48 x 48 icon is the program's own 256-colour image.
info=$(file -b "$PREFIX/share/icons/hicolor/48x48/apps/$APP_ID.png")
case "$info" in "PNG image data, 48 x 48, 8-bit colormap"*) ;; *) fail "48x48 icon: $info" ;; esac
info=$(file -b "$PREFIX/share/icons/hicolor/scalable/apps/$APP_ID.svg")
case "$info" in "SVG Scalable Vector Graphics image"*) ;; *) fail "scalable icon: $info" ;; esac
pass "icons: 48 x 48 8-bit colormap PNG and SVG"
