# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian build root made by mmdebstrap and kept in a cache, for the scripts
# that build the program for another system (scripts/windows, scripts/web,
# scripts/portable); sourced, not run.
# The caller sets CACHE, MIRROR, SECURITY_MIRROR, ROOT_SUITE, ROOT_PACKAGES,
# OUT and JOBS, then calls buildroot_setup; QT_ENTRY, when set, is mounted at
# QT_MOUNT in the root. ROOT_SOURCES, when set, are more lines of the root's
# sources.list (another release's source packages).

ROOT_OPTIONS=(--variant=apt --skip=cleanup/apt/lists)

hash_of() { cat "$@" | sha256sum | cut -c1-12; }
# A version as part of a file name: the epoch's colon and the tilde out.
name_part() { tr ':~' '__' <<<"$1"; }

# buildroot_setup: ROOT, the root's folder, named by what it is made from.
buildroot_setup() {
    local key
    key=$(printf '%s\n' "$ROOT_SUITE" "${ROOT_OPTIONS[@]}" "${ROOT_PACKAGES[@]}" \
        ${ROOT_SOURCES[@]+"${ROOT_SOURCES[@]}"} | hash_of -)
    ROOT=$CACHE/root-$ROOT_SUITE-$key
}

# in_root COMMAND...: runs COMMAND in the build root with a clean environment;
# the source tree read-only at /src/setkovid, OUT at /out, QT_ENTRY at
# QT_MOUNT. Everything is mounted in a mount namespace of its own that ends
# with the command: nothing stays mounted.
in_root() {
    unshare --mount --propagation private -- bash -euc '
        root=$1 tree=$2 out=$3 qt=$4 qt_mount=$5; shift 5
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mkdir -p "$root/src/setkovid" "$root/out" "$root$qt_mount" "$root/build"
        mount --bind "$tree" "$root/src/setkovid"
        mount -o remount,bind,ro "$root/src/setkovid"
        mount --bind "$out" "$root/out"
        [ -z "$qt" ] || mount --bind "$qt" "$root$qt_mount"
        exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 TERM=dumb JOBS="$JOBS" "$@"' _ "$ROOT" "$SETKOVID_ROOT" "$OUT" \
        "${QT_ENTRY:-}" "$QT_MOUNT" "$@"
}

# make_root: the root, unless the cache has it whole.
make_root() {
    if [ -e "$ROOT/.complete" ]; then
        echo "kept: $ROOT"
        return
    fi
    rm -rf --one-file-system "$ROOT"
    local packages
    packages=$(IFS=,; echo "${ROOT_PACKAGES[*]}")
    mmdebstrap "${ROOT_OPTIONS[@]}" --quiet --include="$packages" "$ROOT_SUITE" "$ROOT" \
        "deb $MIRROR $ROOT_SUITE main" "deb $MIRROR $ROOT_SUITE-updates main" \
        "deb $SECURITY_MIRROR $ROOT_SUITE-security main" \
        "deb-src $MIRROR $ROOT_SUITE main" "deb-src $MIRROR $ROOT_SUITE-updates main" \
        "deb-src $SECURITY_MIRROR $ROOT_SUITE-security main" \
        ${ROOT_SOURCES[@]+"${ROOT_SOURCES[@]}"} >"$ROOT.log" 2>&1 \
        || { cat "$ROOT.log"; rm -rf --one-file-system "$ROOT"; return 1; }
    touch "$ROOT/.complete"
    echo "made: $ROOT, $(du -sm "$ROOT" | cut -f1) MB"
}

# make_qt BUILDER [ARGUMENT...]: Qt in QT_ENTRY, made by BUILDER (a path in
# the root, run with QT_MOUNT and the arguments) unless the cache has it
# whole.
make_qt() {
    if [ -e "$QT_ENTRY/.complete" ]; then
        echo "kept: $QT_ENTRY"
        return
    fi
    rm -rf "$QT_ENTRY"
    mkdir -p "$QT_ENTRY"
    in_root "$1" "$QT_MOUNT" "${@:2}" || { rm -rf "$QT_ENTRY"; return 1; }
    touch "$QT_ENTRY/.complete"
    echo "made: $QT_ENTRY, $(du -sm "$QT_ENTRY" | cut -f1) MB"
}

# forget_old_entries: entries of older recipes or versions are not used again.
forget_old_entries() {
    find "$CACHE" -maxdepth 1 -name 'qt-*' -type d ! -path "$QT_ENTRY" -exec rm -rf {} +
    find "$CACHE" -maxdepth 1 -name 'root-*' ! -path "$ROOT" ! -path "$ROOT.log" \
        -exec rm -rf --one-file-system {} +
}
