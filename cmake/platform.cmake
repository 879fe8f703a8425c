# SPDX-License-Identifier: GPL-3.0-or-later
# The systems the program is built for, and what each one decides: one row a
# system. Everything else in the build reads the row of the system it builds
# for through the SETKOVID_PLATFORM_* variables below, so another system is
# one more row here (and its glue files in window/platform/).
#
# Columns:
#   QT_COMPONENTS  the Qt modules the program links besides the core ones
#   BACKDROP       svg: rendered at any density by QtSvg at start;
#                  scaled: baked at BAKED_RATIOS, the nearest above scaled
#   BAKED_RATIOS   the densities whose backdrop is baked into the program
#   BAKED_BESIDE   ON: those backdrops are files beside the program, one
#                  resource file a density, of which the page fetches only
#                  the one its screen needs; OFF: among its resources
#   COMPRESS_CARRIED ON: the baked images, the carried faces and Qt's texts
#                  are compressed among the resources (many densities, one
#                  unpacked); OFF: stored as they are, painted and read
#                  straight from the resources
#   ICON_SIZES     the sizes of the icon baked besides the 48 x 48 one
#   FACES          system: the window's faces from the system's fontconfig;
#                  embedded: the Liberation faces carried inside the program
#   FACE_LETTERS   where set, the carried faces keep only these letters
#                  (Unicode ranges, as window/platform/cutface.py takes them)
#   GLUE           the suffix of the glue files in window/platform/
#                  (lastwords_GLUE.cpp, systemstart_GLUE.cpp)
#   GLUE_LINKS     what the glue links besides Qt's widgets
#   X11            ON: the X11 size hints, window state and connection watch
#   WAYLAND        ON: Qt's Wayland platform is there at run time, after X11;
#                  OFF: X11 alone (under Wayland, XWayland's)
#   SHIP           the folders that ship the program on that system
#   PACKAGING      the file that makes its package, if one is made by CPack
#   LINK_OPTIONS   how the program file is linked
#   QT_PLUGINS     the plugins of a static Qt linked in besides those Qt
#                  links by default
#   LIBRARIES      where set, the only shared libraries the program file may
#                  need, and SYMBOL_VERSIONS the newest symbol version it may
#                  ask of them, per prefix: the build checks the file
#                  (cmake/linked-libraries.cmake)
#   MESSAGE_BOX    exec: the exercise's message box waits in a loop of its
#                  own; open: it is shown modal and the handler goes on, for
#                  a system with no loop to wait in (the browser's is the
#                  page's own)

set(SETKOVID_PLATFORMS linux portable windows web)
# The densities a cross-built program carries baked.
set(setkovid_every_density 1 1.25 1.5 1.75 2 2.25 2.5 2.75 3)
# The densities Firefox gives a screen at 175 %, 225 % and 275 %, which it
# cannot give exactly: 60 over a whole number of its units (60/34, 60/27,
# 60/22), written as the shortest decimals that read back as those numbers,
# as the page and the program name them.
set(setkovid_firefox_density 1.7647058823529411 2.2222222222222223 2.727272727272727)

# clang-format off
set(SETKOVID_PLATFORM_linux_QT_COMPONENTS    Svg)
set(SETKOVID_PLATFORM_linux_BACKDROP         svg)
set(SETKOVID_PLATFORM_linux_BAKED_RATIOS     1 2)
set(SETKOVID_PLATFORM_linux_BAKED_BESIDE     OFF)
set(SETKOVID_PLATFORM_linux_COMPRESS_CARRIED OFF)
set(SETKOVID_PLATFORM_linux_ICON_SIZES)
set(SETKOVID_PLATFORM_linux_FACES            system)
set(SETKOVID_PLATFORM_linux_FACE_LETTERS)
set(SETKOVID_PLATFORM_linux_GLUE             posix)
set(SETKOVID_PLATFORM_linux_GLUE_LINKS)
set(SETKOVID_PLATFORM_linux_X11              ON)
set(SETKOVID_PLATFORM_linux_WAYLAND          ON)
set(SETKOVID_PLATFORM_linux_SHIP             desktop docs)
set(SETKOVID_PLATFORM_linux_PACKAGING        cmake/packaging.cmake)
# Relocations resolved at start and then made read-only, as Debian builds
# its programs.
set(SETKOVID_PLATFORM_linux_LINK_OPTIONS     LINKER:-z,relro LINKER:-z,now)
set(SETKOVID_PLATFORM_linux_QT_PLUGINS)
set(SETKOVID_PLATFORM_linux_LIBRARIES)
set(SETKOVID_PLATFORM_linux_SYMBOL_VERSIONS)
set(SETKOVID_PLATFORM_linux_MESSAGE_BOX      exec)

# One program file for any x86-64 Linux with X11 (scripts/portable): Qt and
# every library but those each X11 desktop has inside it.
set(SETKOVID_PLATFORM_portable_QT_COMPONENTS)
set(SETKOVID_PLATFORM_portable_BACKDROP         scaled)
set(SETKOVID_PLATFORM_portable_BAKED_RATIOS     ${setkovid_every_density})
set(SETKOVID_PLATFORM_portable_BAKED_BESIDE     OFF)
set(SETKOVID_PLATFORM_portable_COMPRESS_CARRIED ON)
set(SETKOVID_PLATFORM_portable_ICON_SIZES)
# Whole: no face of the system's is used, whichever it has.
set(SETKOVID_PLATFORM_portable_FACES            embedded)
set(SETKOVID_PLATFORM_portable_FACE_LETTERS)
set(SETKOVID_PLATFORM_portable_GLUE             posix)
set(SETKOVID_PLATFORM_portable_GLUE_LINKS)
set(SETKOVID_PLATFORM_portable_X11              ON)
set(SETKOVID_PLATFORM_portable_WAYLAND          OFF)
set(SETKOVID_PLATFORM_portable_SHIP             portable)
set(SETKOVID_PLATFORM_portable_PACKAGING)
# The C++ run time inside, as Qt is, so that the file asks no newer one of
# the system; relocations made read-only as Debian's; no symbols.
set(SETKOVID_PLATFORM_portable_LINK_OPTIONS     -static-libstdc++ -static-libgcc LINKER:-z,relro
                                                LINKER:-z,now -s)
set(SETKOVID_PLATFORM_portable_MESSAGE_BOX      exec)
# What every x86-64 X11 desktop has: the C library, Xlib (with its xcb
# part, through which Qt writes the window's older properties), libxcb with
# its own extensions, libxkbcommon with its X11 part; each as old as Debian 11's
# (glibc 2.31, libxkbcommon 1.0, whose versions are V_). libdbus is opened
# when there is an accessibility bus.
# The X keyboard's dead keys and Compose sequences, as Debian's Qt loads them.
set(SETKOVID_PLATFORM_portable_QT_PLUGINS       Qt6::QComposePlatformInputContextPlugin)
set(SETKOVID_PLATFORM_portable_LIBRARIES        libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2
                                                librt.so.1 ld-linux-x86-64.so.2 libX11.so.6
                                                libX11-xcb.so.1 libxcb.so.1 libxcb-glx.so.0
                                                libxcb-randr.so.0 libxcb-render.so.0
                                                libxcb-shape.so.0 libxcb-shm.so.0
                                                libxcb-sync.so.1 libxcb-xfixes.so.0
                                                libxcb-xinerama.so.0 libxcb-xinput.so.0
                                                libxcb-xkb.so.1 libxkbcommon.so.0
                                                libxkbcommon-x11.so.0)
set(SETKOVID_PLATFORM_portable_SYMBOL_VERSIONS  GLIBC_2.31 V_1.0.0)

set(SETKOVID_PLATFORM_windows_QT_COMPONENTS)
set(SETKOVID_PLATFORM_windows_BACKDROP         scaled)
set(SETKOVID_PLATFORM_windows_BAKED_RATIOS     ${setkovid_every_density})
set(SETKOVID_PLATFORM_windows_BAKED_BESIDE     OFF)
set(SETKOVID_PLATFORM_windows_COMPRESS_CARRIED ON)
# Those Explorer shows, in 32-bit colour.
set(SETKOVID_PLATFORM_windows_ICON_SIZES       16 24 32 48 64 256)
set(SETKOVID_PLATFORM_windows_FACES            embedded)
# Whole: they stand in for any face a Windows message box names.
set(SETKOVID_PLATFORM_windows_FACE_LETTERS)
set(SETKOVID_PLATFORM_windows_GLUE             windows)
set(SETKOVID_PLATFORM_windows_GLUE_LINKS)
set(SETKOVID_PLATFORM_windows_X11              OFF)
set(SETKOVID_PLATFORM_windows_WAYLAND          OFF)
set(SETKOVID_PLATFORM_windows_SHIP             windows)
set(SETKOVID_PLATFORM_windows_PACKAGING)
# One file that needs no DLL beyond Windows' own: the C and C++ run time
# linked in as Qt is, and no symbols.
set(SETKOVID_PLATFORM_windows_LINK_OPTIONS     -static -s)
set(SETKOVID_PLATFORM_windows_QT_PLUGINS)
set(SETKOVID_PLATFORM_windows_LIBRARIES)
set(SETKOVID_PLATFORM_windows_SYMBOL_VERSIONS)
set(SETKOVID_PLATFORM_windows_MESSAGE_BOX      exec)

set(SETKOVID_PLATFORM_web_QT_COMPONENTS)
set(SETKOVID_PLATFORM_web_BACKDROP         scaled)
set(SETKOVID_PLATFORM_web_BAKED_RATIOS     ${setkovid_every_density} ${setkovid_firefox_density})
# A screen has one density, and the first frame waits for every byte of the
# program: the others come only when the screen takes them.
set(SETKOVID_PLATFORM_web_BAKED_BESIDE     ON)
# The page's files travel brotli-compressed, which packs raw pixels and faces
# tighter than the resources' own zlib does, and the window then paints
# straight from them.
set(SETKOVID_PLATFORM_web_COMPRESS_CARRIED OFF)
# The page's icon, and those the manifest offers for an installed app.
set(SETKOVID_PLATFORM_web_ICON_SIZES       32 192 512)
set(SETKOVID_PLATFORM_web_FACES            embedded)
# What the window and its messages write, and what a pupil may type on a
# Russian or Latin keyboard: every byte of the faces is downloaded before
# the first frame. Any other letter is drawn in Qt's own fallback face.
set(SETKOVID_PLATFORM_web_FACE_LETTERS     U+0020-007E U+00A0-00FF U+0401 U+0410-044F U+0451
                                           U+2013-2014 U+2018-201E U+2026 U+2116 U+2212)
set(SETKOVID_PLATFORM_web_GLUE             web)
# Qt's own ids of the page's screen-reader tree, which the glue names.
set(SETKOVID_PLATFORM_web_GLUE_LINKS       Qt6::GuiPrivate)
set(SETKOVID_PLATFORM_web_X11              OFF)
set(SETKOVID_PLATFORM_web_WAYLAND          OFF)
set(SETKOVID_PLATFORM_web_SHIP             web)
set(SETKOVID_PLATFORM_web_PACKAGING)
# As Qt links a program for the page: no unwinding for a loop that waits,
# which the message box does not need here (MESSAGE_BOX). The oldest
# browsers the page is made for: Chrome 109 and Firefox ESR 115, the last
# for Windows 7 and 8.1, and Safari 15 of the older iPads, the first with the
# bulk memory operations the program's code uses (docs/web.md).
set(SETKOVID_PLATFORM_web_LINK_OPTIONS     -sMIN_CHROME_VERSION=109 -sMIN_FIREFOX_VERSION=115
                                           -sMIN_SAFARI_VERSION=150000)
set(SETKOVID_PLATFORM_web_QT_PLUGINS)
set(SETKOVID_PLATFORM_web_LIBRARIES)
set(SETKOVID_PLATFORM_web_SYMBOL_VERSIONS)
set(SETKOVID_PLATFORM_web_MESSAGE_BOX      open)
# clang-format on

set(setkovid_platform_columns QT_COMPONENTS BACKDROP BAKED_RATIOS BAKED_BESIDE COMPRESS_CARRIED
    ICON_SIZES FACES FACE_LETTERS GLUE GLUE_LINKS X11 WAYLAND SHIP PACKAGING LINK_OPTIONS
    QT_PLUGINS LIBRARIES SYMBOL_VERSIONS MESSAGE_BOX)

# The system this tree builds for: the compiler's, unless named (portable is
# built by Linux's compiler too).
if(WIN32)
    set(setkovid_default_platform windows)
elseif(EMSCRIPTEN)
    set(setkovid_default_platform web)
else()
    set(setkovid_default_platform linux)
endif()
set(SETKOVID_PLATFORM ${setkovid_default_platform} CACHE STRING
    "The row of cmake/platform.cmake the tree builds for")
if(NOT SETKOVID_PLATFORM IN_LIST SETKOVID_PLATFORMS)
    message(FATAL_ERROR "No row for the system ${SETKOVID_PLATFORM} in cmake/platform.cmake")
endif()
foreach(column IN LISTS setkovid_platform_columns)
    set(SETKOVID_${column} ${SETKOVID_PLATFORM_${SETKOVID_PLATFORM}_${column}})
endforeach()

# The systems built by cross compilers: their images come baked by a native
# build (window/images/), which cannot be run from the cross build.
set(SETKOVID_CROSS_PLATFORMS)
foreach(platform IN LISTS SETKOVID_PLATFORMS)
    if(SETKOVID_PLATFORM_${platform}_BACKDROP STREQUAL "scaled")
        list(APPEND SETKOVID_CROSS_PLATFORMS ${platform})
    endif()
endforeach()
