// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the line goes to the page's console, and the program's end
// to the page, which says in Russian that the program has ended and offers
// to start it again (web/index.html).
#include "lastwords.h"

#include "identity.h"

#include <emscripten.h>

namespace setkovid {

void exitWithLine(std::string_view line, const std::function<void()> &andThen)
{
    // One thread only: a second call can come from `andThen` alone.
    static bool ending = false;
    if (!ending) {
        ending = true;
        emscripten_log(EM_LOG_ERROR,
                       "%.*s: %.*s",
                       int(ProgramName.size()),
                       ProgramName.data(),
                       int(line.size()),
                       line.data());
        if (andThen)
            andThen();
    }
    emscripten_force_exit(1);
    __builtin_unreachable();
}

void exitForLackOfMemory()
{
    exitWithLine("не хватает памяти, программа остановлена.\n");
}

} // namespace setkovid
