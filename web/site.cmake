# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -P: the page, the service worker and the manifest in SITE, once the
# program and the icons are there. The service worker's cache is named after
# what it keeps, so that a new program replaces the kept one; the page knows
# the program's size for its progress bar.
file(SIZE ${SITE}/setkovid.wasm WASM_SIZE)
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")
string(REPLACE "," ";" ratios "${BAKED_RATIOS}")
# The page fetches the backdrop of its density and, on a first visit, hands
# it over with the program; the others pass through the service worker when
# the screen takes them.
set(backdrops)
foreach(ratio IN LISTS ratios)
    list(APPEND backdrops backdrop@${ratio}x.rcc)
endforeach()
list(JOIN ratios ", " BAKED_RATIOS)
# The program itself is handed over by the page on a first visit (sw.js.in).
set(kept setkovid.js manifest.webmanifest)
set(manifest_icons)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND kept icon-${size}.png)
    list(APPEND manifest_icons
         "{\"src\": \"icon-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\"}")
endforeach()
list(JOIN manifest_icons ",\n    " MANIFEST_ICONS)
set(digests)
foreach(file setkovid.js setkovid.wasm ${backdrops})
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests ${digest})
endforeach()

file(READ ${LOADER} QT_LOADER)
math(EXPR PAGE_WIDTH "${WIDTH} + 24")
if(SOURCE_URL)
    set(SOURCE_LINE "Исходный текст: <a href=\"${SOURCE_URL}\">${SOURCE_URL}</a>.")
else()
    set(SOURCE_LINE "Исходный текст программы выдаёт по просьбе тот, кто разместил эту страницу.")
endif()
configure_file(${SOURCE}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)
file(SHA256 ${SITE}/manifest.webmanifest digest)
string(APPEND digests ${digest})
configure_file(${SOURCE}/index.html.in ${SITE}/index.html @ONLY)
file(SHA256 ${SITE}/index.html digest)
string(APPEND digests ${digest})
string(SHA256 CACHE_NAME "${digests}")
string(SUBSTRING "${CACHE_NAME}" 0 16 CACHE_NAME)
list(TRANSFORM kept PREPEND "'./")
list(TRANSFORM kept APPEND "'")
list(JOIN kept ", " KEPT_FILES)
list(TRANSFORM backdrops PREPEND "'./")
list(TRANSFORM backdrops APPEND "'")
list(JOIN backdrops ", " BACKDROP_FILES)
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
