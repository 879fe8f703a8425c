#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installers under Wine, as a school's IT runs them: the NSIS installer
# silently for all users and for the current user, again over itself and over
# an older version, with and without a desktop shortcut, by its pages; the MSI
# by msiexec, over an older MSI, and removed. What is checked is what Windows
# keeps: the files, the Start menu and desktop links, the entries in the list
# of programs, and the program started from its link.
# Usage: tst_installers.sh FOLDER SCENARIO
#   FOLDER holds setkovid.exe, setkovid-*-setup.exe, setkovid-*.msi and, in
#   older/, both installers built as version 0.99.
EXE_DIR=$(cd "$1" && pwd)
SCENARIO=$2
EXE=$EXE_DIR/setkovid.exe
source "$(dirname "$0")/winesession.sh"

SETUP=$(ls "$EXE_DIR"/setkovid-*-setup.exe)
MSI=$(ls "$EXE_DIR"/setkovid-*.msi)
OLDER_SETUP=$EXE_DIR/older/setkovid-0.99-setup.exe
OLDER_MSI=$EXE_DIR/older/setkovid-0.99.msi
VERSION=$(basename "$SETUP" | sed 's/^setkovid-\(.*\)-setup\.exe$/\1/')

# A Russian Windows, as a school's: Wine keeps a link's target path in the
# ANSI code page, which follows the locale, and a Cyrillic folder's name in
# an English one becomes question marks. The locale is built in the test's
# folder; the machine's are not touched.
mkdir "$E2E_DIR/locale"
localedef -i ru_RU -f UTF-8 "$E2E_DIR/locale/ru_RU.UTF-8" 2>"$E2E_DIR/localedef.log" \
    || fail "no Russian locale: $(log_tail "$E2E_DIR/localedef.log")"
export LOCPATH=$E2E_DIR/locale
export LC_ALL=ru_RU.UTF-8 2>/dev/null

# Where Windows puts things, in the prefix's drive C.
C=$WINEPREFIX/drive_c
ME=$C/users/$(id -un)
ALL_USERS_DIR="$C/Program Files/Сетковид"
ALL_USERS_MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Сетковид.lnk"
ALL_USERS_DESKTOP="$C/users/Public/Desktop/Сетковид.lnk"
MY_DIR="$ME/AppData/Local/Programs/Сетковид"
MY_MENU="$ME/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Сетковид.lnk"
MY_DESKTOP="$ME/Desktop/Сетковид.lnk"
UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall'

# entries HIVE: the entries of Windows' list of programs named «Сетковид»
# in HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, a line each: the key's name,
# its DisplayVersion, InstallLocation and EstimatedSize (KB, decimal). The
# key that only marks the MSI's copy for deployment tools (SystemComponent)
# is not an entry of the list.
entries() {
    rm -f "$E2E_DIR/uninstall.reg"
    wine regedit /E "$E2E_DIR/uninstall.reg" "$1\\$UNINSTALL" >/dev/null 2>&1 || true
    [ -s "$E2E_DIR/uninstall.reg" ] || return 0
    iconv -f UTF-16 -t UTF-8 "$E2E_DIR/uninstall.reg" | tr -d '\r' | awk -F= '
        function hex(digits, i, n) {
            for (i = 1; i <= length(digits); i++) n = n * 16 + index("0123456789abcdef", substr(digits, i, 1)) - 1
            return n
        }
        function flush() {
            if (name == "\"Сетковид\"" && !hidden) printf "%s %s %s %d\n", key, version, location, hex(size)
        }
        /^\[/ { flush(); key = $0; sub(/.*\\/, "", key); sub(/\]$/, "", key)
                name = version = location = size = ""; hidden = 0 }
        /^"DisplayName"=/ { name = $2 }
        /^"DisplayVersion"=/ { version = $2; gsub(/"/, "", version) }
        /^"InstallLocation"=/ { location = $2; gsub(/"/, "", location); gsub(/\\\\/, "\\", location) }
        /^"EstimatedSize"=dword:/ { size = $2; sub(/dword:/, "", size) }
        /^"SystemComponent"=dword:00000001/ { hidden = 1 }
        END { flush() }'
}
# detection_version: the DisplayVersion of HKLM's ru.setkovid.Setkovid, the
# key deployment tools look the program up by; nothing without it.
detection_version() {
    wine reg query "HKLM\\$UNINSTALL\\ru.setkovid.Setkovid" /v DisplayVersion 2>/dev/null \
        | awk '$1 == "DisplayVersion" { print $3 }' | tr -d '\r'
}

# setup EXPECTED INSTALLER ARGUMENT...: runs the installer, which must end
# with status EXPECTED.
setup() {
    local expected=$1 status=0
    shift
    wine "$@" >"$E2E_DIR/setup.log" 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "$(basename "$1") ${*:2} ended with $status, not $expected"
}
# uninstall FOLDER: its uninstaller, silently; it runs on from a copy of
# itself, which is waited for.
uninstall() {
    wine "$(winepath -w "$1/uninstall.exe")" /S >"$E2E_DIR/uninstall.log" 2>&1 || fail "the uninstaller in $1 failed"
    wait_until 30 sh -c "! [ -e '$1' ]" || fail "the uninstaller left $(ls -R "$1" 2>&1)"
    wineserver -w
}
# start_link LINK: the program as a pupil starts it, from a Start menu or
# desktop link; sets WID and the client area's origin. The shell hands the
# program no process of ours: it is known by its window.
start_link() {
    wine start /unix "$1" >"$E2E_DIR/app.log" 2>&1 || fail "$1 did not start: $(log_tail "$E2E_DIR/app.log")"
    wait_until 30 wine_window_shown || fail "$1 started no window: $(log_tail "$E2E_DIR/app.log")"
    WID=$(wine_windows | head -n1)
    wait_until 10 painted || fail "the window from $1 was not painted"
}
# ends_with_exit HOW: «Выход» closes the program started from a link.
ends_with_exit() {
    click "${EXIT[@]}"
    wait_until 10 sh -c '! xdotool search --onlyvisible --name "^Сетковид\$"' \
        || fail "«Выход» did not close the program from $1"
}
# nothing_left WHERE...: none of those files or folders is there.
nothing_left() {
    local where
    for where in "$@"; do
        ! [ -e "$where" ] || fail "left behind: $where"
    done
}

# The silent install for all users, the program from its Start menu entry,
# and the silent removal.
installer_installs_and_uninstalls() {
    start_wine openbox
    setup 0 "$SETUP" /S
    cmp -s "$ALL_USERS_DIR/setkovid.exe" "$EXE" || fail "no setkovid.exe in Program Files: $(ls -R "$C/Program Files")"
    [ -s "$ALL_USERS_MENU" ] || fail "no Start menu entry for all users"
    nothing_left "$ALL_USERS_DESKTOP" "$MY_DESKTOP" "$MY_DIR" "$MY_MENU"
    local listed kb size
    listed=$(entries HKEY_LOCAL_MACHINE)
    size=${listed##* }
    kb=$(du -sk --apparent-size "$ALL_USERS_DIR" | cut -f1)
    [ "$listed" = "ru.setkovid.Setkovid $VERSION C:\\Program Files\\Сетковид $size" ] \
        || fail "the list of programs holds: $listed"
    [ "$size" -ge $((kb - 8)) ] && [ "$size" -le $((kb + 8)) ] || fail "EstimatedSize $size KB, the folder $kb KB"
    [ -z "$(entries HKEY_CURRENT_USER)" ] || fail "an entry for the current user: $(entries HKEY_CURRENT_USER)"
    pass "/S: Program Files, the Start menu for all users, one entry $VERSION of $size KB, no desktop shortcut"
    start_link "$ALL_USERS_MENU"
    ends_with_exit "the Start menu"
    pass "the Start menu entry starts the program"
    uninstall "$ALL_USERS_DIR"
    nothing_left "$ALL_USERS_DIR" "$ALL_USERS_MENU"
    [ -z "$(entries HKEY_LOCAL_MACHINE)" ] || fail "still in the list of programs: $(entries HKEY_LOCAL_MACHINE)"
    pass "the uninstaller removes the program, its folder, its Start menu entry and its entry"
}

# Installed again, of an older version first and then of this one, somewhere
# else and then without a folder: one copy, one entry, the folder remembered;
# a running copy is not touched.
installer_upgrades_in_place() {
    start_wine openbox
    setup 0 "$OLDER_SETUP" /S
    grep -q '^ru.setkovid.Setkovid 0.99 ' <<<"$(entries HKEY_LOCAL_MACHINE)" \
        || fail "the older installer's entry: $(entries HKEY_LOCAL_MACHINE)"
    local school="$C/Школа/Сетковид" listed
    setup 0 "$SETUP" /S '/D=C:\Школа\Сетковид'
    nothing_left "$ALL_USERS_DIR"
    cmp -s "$school/setkovid.exe" "$EXE" || fail "no program in C:\\Школа\\Сетковид"
    listed=$(entries HKEY_LOCAL_MACHINE)
    [ "$(wc -l <<<"$listed")" = 1 ] && grep -q "^ru.setkovid.Setkovid $VERSION C:\\\\Школа\\\\Сетковид " <<<"$listed" \
        || fail "after the upgrade to C:\\Школа the list holds: $listed"
    pass "0.99 in Program Files, then $VERSION /D=C:\\Школа\\Сетковид: one copy, one entry, the old folder gone"
    setup 0 "$SETUP" /S
    nothing_left "$ALL_USERS_DIR"
    [ "$(entries HKEY_LOCAL_MACHINE)" = "$listed" ] || fail "reinstalled, the list holds $(entries HKEY_LOCAL_MACHINE)"
    pass "installed again without /D=: in C:\\Школа\\Сетковид again, the entry as it was"
    start_link "$ALL_USERS_MENU"
    local before; before=$(stat -c '%s %Y' "$school/setkovid.exe")
    setup 3 "$SETUP" /S
    [ "$(stat -c '%s %Y' "$school/setkovid.exe")" = "$before" ] && [ -e "$school/uninstall.exe" ] \
        && [ "$(entries HKEY_LOCAL_MACHINE)" = "$listed" ] || fail "the running copy was touched"
    pass "with the program running: status 3, nothing changed"
    ends_with_exit "the Start menu"
    uninstall "$school"
    nothing_left "$school" "$ALL_USERS_MENU"
    [ -z "$(entries HKEY_LOCAL_MACHINE)" ] || fail "still listed: $(entries HKEY_LOCAL_MACHINE)"
    pass "its uninstaller then leaves nothing"
}

# For the current user alone: the user's own programs folder, Start menu,
# desktop and entry, nothing of all users'; beside an install for all users,
# each removed by its own uninstaller.
installer_for_the_current_user() {
    start_wine openbox
    setup 0 "$SETUP" /S /CurrentUser /DesktopShortcut
    cmp -s "$MY_DIR/setkovid.exe" "$EXE" || fail "no program in the user's programs: $(ls -R "$ME/AppData/Local" | head)"
    [ -s "$MY_MENU" ] && [ -s "$MY_DESKTOP" ] || fail "no Start menu entry or desktop shortcut of the user's"
    nothing_left "$ALL_USERS_DIR" "$ALL_USERS_MENU" "$ALL_USERS_DESKTOP"
    grep -q "^ru.setkovid.Setkovid $VERSION C:\\\\users\\\\$(id -un)\\\\AppData\\\\Local\\\\Programs\\\\Сетковид " \
        <<<"$(entries HKEY_CURRENT_USER)" || fail "the user's entry: $(entries HKEY_CURRENT_USER)"
    [ -z "$(entries HKEY_LOCAL_MACHINE)" ] || fail "an entry for all users: $(entries HKEY_LOCAL_MACHINE)"
    pass "/S /CurrentUser /DesktopShortcut: the user's programs, Start menu, desktop and entry alone"
    start_link "$MY_DESKTOP"
    ends_with_exit "the desktop"
    pass "the desktop shortcut starts the program"

    setup 0 "$SETUP" /S /AllUsers /DesktopShortcut
    [ -s "$ALL_USERS_DESKTOP" ] && [ -e "$ALL_USERS_DIR/setkovid.exe" ] && [ -e "$MY_DIR/setkovid.exe" ] \
        || fail "/AllUsers beside the user's copy"
    [ -n "$(entries HKEY_LOCAL_MACHINE)" ] && [ -n "$(entries HKEY_CURRENT_USER)" ] || fail "not two entries"
    pass "/S /AllUsers /DesktopShortcut beside it: two copies, an entry each, the shared desktop's shortcut"
    uninstall "$MY_DIR"
    nothing_left "$MY_DIR" "$MY_MENU" "$MY_DESKTOP"
    [ -z "$(entries HKEY_CURRENT_USER)" ] || fail "the user's entry stays"
    [ -e "$ALL_USERS_DIR/setkovid.exe" ] && [ -s "$ALL_USERS_MENU" ] && [ -s "$ALL_USERS_DESKTOP" ] \
        && [ -n "$(entries HKEY_LOCAL_MACHINE)" ] || fail "removing the user's copy touched all users'"
    uninstall "$ALL_USERS_DIR"
    nothing_left "$ALL_USERS_DIR" "$ALL_USERS_MENU" "$ALL_USERS_DESKTOP"
    [ -z "$(entries HKEY_LOCAL_MACHINE)" ] || fail "all users' entry stays"
    pass "each uninstaller removes its own copy, links and entry, and nothing of the other"
}

# installer_windows: the installer's windows, found by their title (to which
# each page adds its blank subcaption).
installer_windows() { xdotool search --all --onlyvisible --name "^Установка программы «Сетковид» $VERSION ?\$" 2>/dev/null; }
installer_window_count() { [ "$(installer_windows | wc -l)" = "$1" ]; }
# installer_key KEY: the key on the installer's page, once it has the focus.
installer_key() {
    timeout 5 xdotool windowactivate --sync "$(installer_windows | head -n1)" 2>/dev/null || true
    key "$1"
}
# The installer by its pages, as an administrator clicks through it: the
# title in Russian, a cancel asked about, «Запустить программу» at the end
# starting the program; then again while the program runs.
installer_by_its_pages() {
    start_wine openbox
    wine "$SETUP" >"$E2E_DIR/setup.log" 2>&1 &
    local pid=$!
    wait_for "$pid" 30 installer_window_count 1 || fail "no window «Установка программы «Сетковид» $VERSION»"
    # Escape is «Отмена».
    for _ in $(seq 20); do
        installer_window_count 2 && break
        installer_key Escape
        sleep 0.5
    done
    installer_window_count 2 || fail "no question when the installation is cancelled"
    pass "the title «Установка программы «Сетковид» $VERSION»; cancelling asks first"
    key Return
    wait_until 10 process_ended "$pid" || fail "the installer did not end when the cancel was confirmed"
    local status=0
    wait "$pid" || status=$?
    [ "$status" = 1 ] || fail "cancelled, the installer ended with $status, not 1"
    nothing_left "$ALL_USERS_DIR"
    pass "cancelled: status 1, nothing installed"
    wine "$SETUP" >"$E2E_DIR/setup.log" 2>&1 &
    pid=$!
    # Enter on each page: the licence, the scope, the parts, the folder, and
    # on the finish page, where «Запустить программу» is ticked, «Готово».
    # While the files are copied Enter does nothing.
    wait_for "$pid" 30 installer_window_count 1 || fail "the installer did not start again"
    for _ in $(seq 60); do
        wine_window_shown && break
        installer_window_count 1 && installer_key Return
        sleep 0.5
    done
    wait_until 10 wine_window_shown || fail "«Запустить программу» did not start the program"
    WID=$(wine_windows | head -n1)
    wait_until 10 painted || fail "the program from the finish page was not painted"
    wait_until 10 installer_window_count 0 || fail "the installer stays open"
    cmp -s "$ALL_USERS_DIR/setkovid.exe" "$EXE" || fail "the installed program differs"
    pass "Enter on each page installs into Program Files; the finish page starts the program"

    # Again by its pages while that program runs: the question to close it;
    # nothing is touched until «Повтор», once it is closed.
    local before main box; before=$(stat -c '%s %Y' "$ALL_USERS_DIR/setkovid.exe")
    wine "$SETUP" >"$E2E_DIR/setup.log" 2>&1 &
    pid=$!
    wait_for "$pid" 30 installer_window_count 1 || fail "the installer did not start a third time"
    main=$(installer_windows)
    for _ in $(seq 30); do
        installer_window_count 2 && break
        installer_window_count 1 && installer_key Return
        sleep 0.5
    done
    installer_window_count 2 || fail "no question about the running program"
    [ "$(stat -c '%s %Y' "$ALL_USERS_DIR/setkovid.exe")" = "$before" ] || fail "the running program was touched"
    box=$(installer_windows | grep -v "^$main\$")
    ends_with_exit "the finish page"
    timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    for _ in $(seq 60); do
        wine_window_shown && break
        installer_window_count 1 && installer_key Return
        sleep 0.5
    done
    wait_until 10 wine_window_shown || fail "after «Повтор» the installation did not go on to the finish page"
    [ "$(entries HKEY_LOCAL_MACHINE | wc -l)" = 1 ] || fail "listed: $(entries HKEY_LOCAL_MACHINE)"
    pass "over the running program: asked to close it, then installed once it was closed"
}

# The MSI by msiexec: an older MSI, this one over it, the program from the
# Start menu, then the removal; a downgrade refused, and the NSIS installer
# over the MSI's copy.
msi_installs_upgrades_and_removes() {
    start_wine openbox
    setup 0 msiexec /i "$(winepath -w "$OLDER_MSI")" /qn
    local listed
    listed=$(entries HKEY_LOCAL_MACHINE)
    grep -q '^{.*} 0.99.0 ' <<<"$listed" && [ "$(detection_version)" = 0.99 ] \
        || fail "the older MSI: $listed; the detection key: $(detection_version)"
    setup 0 msiexec /i "$(winepath -w "$MSI")" /qn
    listed=$(entries HKEY_LOCAL_MACHINE)
    [ "$(wc -l <<<"$listed")" = 1 ] && grep -q '^{.*} 1\.0\.0 ' <<<"$listed" \
        && [ "$(detection_version)" = "$VERSION" ] || fail "after the upgrade: $listed; detection $(detection_version)"
    cmp -s "$ALL_USERS_DIR/setkovid.exe" "$EXE" || fail "no program in Program Files"
    pass "0.99's MSI, then $VERSION's over it: one entry, 1.0.0, the detection key $VERSION"
    # Wine puts a per-machine MSI's Start menu entry in the user's menu.
    local link
    for link in "$ALL_USERS_MENU" "$MY_MENU" ""; do
        [ -z "$link" ] || ! [ -s "$link" ] || break
    done
    [ -n "$link" ] || fail "no Start menu entry from the MSI"
    start_link "$link"
    ends_with_exit "the MSI's Start menu entry"
    pass "its Start menu entry starts the program"
    setup 0 msiexec /x "$(winepath -w "$MSI")" /qn
    nothing_left "$ALL_USERS_DIR" "$ALL_USERS_MENU" "$MY_MENU"
    [ -z "$(entries HKEY_LOCAL_MACHINE)" ] && [ -z "$(detection_version)" ] \
        || fail "after msiexec /x: $(entries HKEY_LOCAL_MACHINE) $(detection_version)"
    pass "msiexec /x /qn leaves no file, link or entry"

    # Over this MSI, an older one is refused and the NSIS installer takes
    # its place, by the command its detection key gives.
    setup 0 msiexec /i "$(winepath -w "$MSI")" /qn
    # Windows Installer's 1603, as Wine hands it to Linux: in a byte.
    setup $((1603 % 256)) msiexec /i "$(winepath -w "$OLDER_MSI")" /qn
    [ "$(detection_version)" = "$VERSION" ] || fail "0.99's MSI replaced $VERSION's: $(detection_version)"
    setup 0 "$SETUP" /S
    listed=$(entries HKEY_LOCAL_MACHINE)
    [ "$listed" = "ru.setkovid.Setkovid $VERSION C:\\Program Files\\Сетковид ${listed##* }" ] \
        && [ -e "$ALL_USERS_DIR/uninstall.exe" ] || fail "the NSIS installer over the MSI: $listed"
    pass "0.99's MSI over $VERSION's: status 1603, nothing changed; the NSIS installer over it: its one entry"
    uninstall "$ALL_USERS_DIR"
    nothing_left "$ALL_USERS_DIR" "$ALL_USERS_MENU" "$MY_MENU"
    [ -z "$(entries HKEY_LOCAL_MACHINE)" ] || fail "left listed: $(entries HKEY_LOCAL_MACHINE)"
}

"$SCENARIO"
