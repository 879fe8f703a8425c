// SPDX-License-Identifier: GPL-3.0-or-later
#include "lastwords.h"

#include <cerrno>

#include <unistd.h>

namespace setkovid {

void exitWithLine(std::string_view line, const std::function<void()> &andThen)
{
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else if (errno != EINTR)
            break;
    }
    if (andThen)
        andThen();
    ::_exit(1);
}

void exitForLackOfMemory()
{
    exitWithLine("Сетковид: не хватает памяти, программа остановлена.\n");
}

} // namespace setkovid
