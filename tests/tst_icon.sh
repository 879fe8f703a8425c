#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: tst_icon.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE=$1 BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BUILD_DIR=$BUILD bash "$SOURCE/scripts/make-icon" "$WORK/icon.png" >"$WORK/make-icon.log" 2>&1 \
    || { cat "$WORK/make-icon.log"; echo "FAIL: scripts/make-icon"; exit 1; }
differing=$(compare -metric AE "$WORK/icon.png" "$SOURCE/window/images/setkovid-48.png" null: 2>&1) || true
[ "$differing" = 0 ] \
    || { echo "FAIL: setkovid-48.png differs from icon.svg in $differing pixels: run scripts/make-icon"
         exit 1; }
echo "ok: the icon is what icon.svg draws"
