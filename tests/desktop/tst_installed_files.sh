#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An install into a fresh prefix puts exactly the program, its menu entry, its
# icons, its AppStream description, its manual pages, copyright and changelog
# in place, the desktop's validators accept them, and the files name each
# other by the names they are installed as.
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
share/doc/setkovid/changelog.gz
share/doc/setkovid/copyright
share/icons/hicolor/48x48/apps/$APP_ID.png
share/icons/hicolor/scalable/apps/$APP_ID.svg
share/man/man1/setkovid.1.gz
share/man/ru/man1/setkovid.1.gz
share/metainfo/$APP_ID.metainfo.xml"
actual=$(cd "$PREFIX" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
diff -u <(echo "$expected") <(echo "$actual") || fail "the installed files differ from the list (- expected, + installed)"
pass "exactly the expected files"

# validate-tree is validate plus the checks between the files of the tree,
# such as the launchable naming a desktop file that is really installed.
source "$(dirname "$0")/appstream.sh"
overrides=()
appstream_warns_without_homepage && overrides+=(--override=url-homepage-missing=info)
appstreamcli validate-tree --pedantic --no-net "${overrides[@]}" "$PREFIX" || fail "appstreamcli rejects the installed metainfo"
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

# Debian's form for compressed documents: gzip -9 with no file name and no
# time stamp, so a rebuild gives the same bytes; and the manual pages render
# without a single roff warning.
for gz in share/man/man1/setkovid.1.gz share/man/ru/man1/setkovid.1.gz share/doc/setkovid/changelog.gz; do
    header=$(od -An -tx1 -N10 "$PREFIX/$gz" | tr -d ' \n')
    # ID1 ID2 deflate, no flags, time 0, extra flags 02 (best compression).
    [[ $header == 1f8b08000000000002* ]] || fail "$gz is not gzip -9n (header $header)"
done
for page in share/man/man1/setkovid.1.gz share/man/ru/man1/setkovid.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$PREFIX/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$PREFIX/$page" 2>/dev/null)
    grep -q '^ *setkovid ' <<<"$text" || fail "man $page does not name the program"
    grep -q "^setkovid $VERSION " <<<"$text" || fail "man $page is not of version $VERSION"
done
# dpkg-parsechangelog reads its file twice: a pipe will not do.
gzip -dc "$PREFIX/share/doc/setkovid/changelog.gz" >"$WORK/changelog"
[ "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)" = "$VERSION" ] \
    || fail "the changelog's newest entry is not version $VERSION"
pass "manual pages and changelog: gzip -9n, the pages render cleanly, both at version $VERSION"

# The copyright file is the machine-readable kind and states the licence the
# AppStream description declares.
COPYRIGHT=$PREFIX/share/doc/setkovid/copyright
head -n1 "$COPYRIGHT" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright: not the machine-readable format"
licence=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$PREFIX/share/metainfo/$APP_ID.metainfo.xml")
files_licence=$(awk '/^Files: \*$/ {f=1} f && /^License:/ {print $2; exit}' "$COPYRIGHT")
[ -n "$licence" ] && [ "$files_licence" = "$licence" ] \
    || fail "copyright says '$files_licence' for Files: *, the metainfo '$licence'"
grep -q "^License: $licence\$" <(awk '/^$/ {p=1; next} p' "$COPYRIGHT") \
    || fail "copyright: no stand-alone License: $licence paragraph"
pass "copyright: machine-readable, $licence as in the metainfo"
