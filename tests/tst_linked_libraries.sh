#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one-file program's build check (cmake/linked-libraries.cmake) on files
# made here: it passes a file that needs nothing, and fails, naming the
# fault and removing the file, one that asks this machine's newer C library,
# one that needs the C++ run time, and one that needs Qt.
# Usage: tst_linked_libraries.sh CMAKE READELF CXX LIBRARIES VERSIONS QT_PROGRAM
#   (LIBRARIES and VERSIONS as cmake/platform.cmake's lists, spaced)
set -euo pipefail
CMAKE=$1 READELF=$2 CXX=$3 LIBRARIES=${4// /;} VERSIONS=${5// /;} QT_PROGRAM=$6
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo 'int main() { return 0; }' >"$DIR/c.c"
echo '#include <string>
int main(int n, char **) { return int(std::to_string(n).size()); }' >"$DIR/cxx.cpp"
"$CXX" -x c -static -o "$DIR/static" "$DIR/c.c"
"$CXX" -x c -o "$DIR/newer-libc" "$DIR/c.c"
"$CXX" -o "$DIR/cxx-runtime" "$DIR/cxx.cpp"
cp "$QT_PROGRAM" "$DIR/qt"

# Each row: the file, and what the check says of it ("" when it passes).
while read -r file said; do
    status=0
    out=$("$CMAKE" -DPROGRAM="$DIR/$file" -DREADELF="$READELF" "-DLIBRARIES=$LIBRARIES" \
        "-DVERSIONS=$VERSIONS" -P "$(dirname "$0")/../cmake/linked-libraries.cmake" 2>&1) || status=$?
    if [ -z "$said" ]; then
        [ "$status" = 0 ] || fail "$file was refused: $out"
        [ -e "$DIR/$file" ] || fail "$file was removed though it passed"
    else
        [ "$status" != 0 ] || fail "$file passed"
        grep -q -- "$said" <<<"$out" || fail "$file: the check does not say «$said»: $out"
        [ ! -e "$DIR/$file" ] || fail "$file was left for the next build to take"
    fi
    echo "ok: $file ${said:-passes}"
done <<'ROWS'
static
newer-libc asks for GLIBC_2.34
cxx-runtime needs libstdc++.so.6
qt needs libQt6Widgets.so.6
ROWS
