#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built with CPack from the build tree.
#   contents: its control fields and file list are what a school's admin and
#             apt need, and the program in it is stripped.
#   lintian:  Debian's checker finds no error and no warning in it.
# Installing it and running it is scripts/clean-systems' part, in chroots.
# Usage: tst_package.sh BUILD_DIR contents|lintian VERSION
set -euo pipefail
BUILD=$1 MODE=$2 VERSION=$3
APP_ID=ru.setkovid.Setkovid

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# lintian keeps its storage (mldbm-elf-*) in the temporary folder: the test's own.
export TMPDIR=$WORK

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
    # The team has no mail address or web page: the package names none of
    # someone else's, only a name under the never-existing .invalid.
    field Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+\.invalid>$' \
        || fail "Maintainer '$(field Maintainer)' is not 'Name <address under .invalid>'"
    [ -z "$(field Homepage)" ] || fail "Homepage '$(field Homepage)' is not the project's"
    [ -n "$(field Description)" ] || fail "no Description"
    # One dependency by hand, the libraries by dpkg-shlibdeps (with versions).
    deps=$(field Depends | tr -d ' ' | tr ',' '\n')
    grep -qx 'fonts-liberation2' <<<"$deps" || fail "Depends lacks fonts-liberation2: $(field Depends)"
    grep -qx 'libqt6widgets6(>=[0-9.~+-]*)' <<<"$deps" || fail "Depends lacks libqt6widgets6 from shlibdeps: $(field Depends)"
    pass "control: $(field Package) $(field Version) $(field Section); Depends: $(field Depends)"

    expected="./usr/bin/setkovid
./usr/share/applications/$APP_ID.desktop
./usr/share/doc/setkovid/changelog.gz
./usr/share/doc/setkovid/copyright
./usr/share/icons/hicolor/48x48/apps/$APP_ID.png
./usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
./usr/share/man/man1/setkovid.1.gz
./usr/share/man/ru/man1/setkovid.1.gz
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

[ "$MODE" = lintian ] || fail "unknown mode '$MODE'"
# Infos and pedantic notes are shown, errors and warnings fail. Where the
# validator wants a homepage, lintian's run of it fails on that alone; the
# metainfo's own test checks everything else with only that tag lowered.
source "$(dirname "$0")/appstream.sh"
suppressed=()
if appstream_warns_without_homepage; then
    suppressed=(--suppress-tags appstream-metadata-validation-failed)
    echo "not counted: appstream-metadata-validation-failed (no homepage; see desktop_install_holds_the_expected_valid_files)"
fi
status=0
lintian --display-info --pedantic --fail-on error,warning "${suppressed[@]}" "$DEB" >"$WORK/lintian.log" 2>&1 \
    || status=$?
cat "$WORK/lintian.log"
! grep -q '^[EW]: ' "$WORK/lintian.log" || fail "lintian reports errors or warnings"
[ "$status" = 0 ] || fail "lintian ended with status $status"
pass "lintian: no error, no warning"

