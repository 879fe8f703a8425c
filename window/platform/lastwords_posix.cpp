// SPDX-License-Identifier: GPL-3.0-or-later
#include "lastwords.h"

#include "identity.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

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

// The whole line in one write, which a pipe or a terminal takes whole: the
// program's name, a colon and `line`.
void writeLine(std::string_view line)
{
    char text[1024];
    const std::size_t size = ProgramName.size() + 2 + line.size();
    if (size > sizeof text) {
        writeToStandardError(ProgramName);
        writeToStandardError(": ");
        writeToStandardError(line);
        return;
    }
    std::memcpy(text, ProgramName.data(), ProgramName.size());
    std::memcpy(text + ProgramName.size(), ": ", 2);
    std::memcpy(text + ProgramName.size() + 2, line.data(), line.size());
    writeToStandardError(std::string_view(text, size));
}

// The thread that writes the last line.
thread_local bool endingHere = false;

// Another thread that faults (a library that ran out of memory too) while
// the line is written waits here for the end, rather than cut the line; the
// ending thread itself, faulting in what it says after the line, ends.
void waitForTheEnd(int)
{
    if (endingHere)
        ::_exit(1);
    for (;;)
        ::pause();
}

void holdCrashesBack()
{
    struct sigaction wait = {};
    wait.sa_handler = waitForTheEnd;
    sigfillset(&wait.sa_mask);
    for (const int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::sigaction(fault, &wait, nullptr);
}

} // namespace

void exitWithLine(std::string_view line, const std::function<void()> &andThen)
{
    // One line, whichever thread comes first: Qt may report a lost display on
    // its event thread and on the window's at once. A later caller waits for
    // the end; the first, should `andThen` bring it back here, ends at once.
    static std::atomic<bool> ending{false};
    if (endingHere)
        ::_exit(1);
    holdCrashesBack();
    if (ending.exchange(true))
        for (;;)
            ::pause();
    endingHere = true;
    writeLine(line);
    if (andThen)
        andThen();
    ::_exit(1);
}

void exitForLackOfMemory()
{
    exitWithLine("не хватает памяти, программа остановлена.\n");
}

} // namespace setkovid
