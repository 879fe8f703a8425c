// SPDX-License-Identifier: GPL-3.0-or-later
#include "lastwords.h"

#include "identity.h"

#include <atomic>
#include <cerrno>

#include <unistd.h>

namespace setkovid {

namespace {

void writeToStandardError(std::string_view text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (errno != EINTR)
            break;
    }
}

} // namespace

void exitWithLine(std::string_view line, const std::function<void()> &andThen)
{
    // One line, whichever thread comes first: Qt may report a lost display on
    // its event thread and on the window's at once. A later caller waits for
    // the end; the first, should `andThen` bring it back here, ends at once.
    static std::atomic<bool> ending{false};
    thread_local bool endingHere = false;
    if (endingHere)
        ::_exit(1);
    if (ending.exchange(true))
        for (;;)
            ::pause();
    endingHere = true;
    writeToStandardError(ProgramName);
    writeToStandardError(": ");
    writeToStandardError(line);
    if (andThen)
        andThen();
    ::_exit(1);
}

void exitForLackOfMemory()
{
    exitWithLine("не хватает памяти, программа остановлена.\n");
}

} // namespace setkovid
