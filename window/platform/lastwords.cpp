// SPDX-License-Identifier: GPL-3.0-or-later
#include "lastwords.h"

#include "identity.h"

#include <cerrno>

#include <unistd.h>

namespace setkovid {

namespace {

void writeToStandardError(std::string_view text)
{
    // A write may take only part: of 10 bytes, 4 taken leave 6 for the next turn. One interrupted
    // by a signal is retried; another error drops the rest.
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
    writeToStandardError(ProgramName);
    writeToStandardError(": ");
    writeToStandardError(line);
    // Comes after the line is written, so a crash in it cannot lose the line.
    if (andThen)
        andThen();
    ::_exit(1);
}

void exitForLackOfMemory()
{
    exitWithLine("не хватает памяти, программа остановлена.\n");
}

} // namespace setkovid
