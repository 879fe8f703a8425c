#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: tst_icon.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE=$1 BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BUILD_DIR=$BUILD bash "$SOURCE/scripts/make-icon" "$WORK/icon.png" >"$WORK/make-icon.log" 2>&1 \
    || { cat "$WORK/make-icon.log"; echo "FAIL: scripts/make-icon"; exit 1; }
TREE_PNG=$SOURCE/window/images/setkovid-48.png
differing=$(compare -metric AE "$WORK/icon.png" "$TREE_PNG" null: 2>&1) || true
if [ "$differing" = 0 ]; then
    echo "ok: the icon is what icon.svg draws"
    exit 0
fi
# The PNG is made on Debian 12 (Qt 6.4, ImageMagick 6), where it must match
# exactly. Elsewhere Qt antialiases the edges a little differently and
# ImageMagick picks another palette (Debian 13: 414 of the 2304 pixels, none
# off by more than 6.3 %), so there a quarter of the pixels may differ, each
# by at most 7.5 %. A new colour, a moved edge or even a gradient's end
# shifted by a few per cent goes beyond that.
source /etc/os-release
if [ "$ID $VERSION_ID" = "debian 12" ]; then
    echo "FAIL: setkovid-48.png differs from icon.svg in $differing pixels: run scripts/make-icon"
    exit 1
fi
peak=$(compare -metric PAE "$WORK/icon.png" "$TREE_PNG" null: 2>&1 | sed -n 's/.*(\(.*\))$/\1/p') || true
awk -v peak="$peak" -v n="$differing" 'BEGIN { exit !(peak != "" && peak <= 0.075 && n <= 48 * 48 / 4) }' \
    || { echo "FAIL: setkovid-48.png differs from icon.svg in $differing pixels, by up to $peak:" \
              "run scripts/make-icon on Debian 12"
         exit 1; }
echo "ok: the icon is what icon.svg draws, within $peak here ($differing pixels differ from the Debian 12 render)"
