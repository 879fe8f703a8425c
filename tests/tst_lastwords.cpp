// SPDX-License-Identifier: GPL-3.0-or-later
// The program's last line: written whole, and the end it promises (status 1)
// kept when another thread crashes meanwhile, as a library that ran out of
// memory too does.
#include "lastwords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using setkovid::exitWithLine;

TEST(LastWords, OneLineAndStatus1)
{
    EXPECT_EXIT(setkovid::exitForLackOfMemory(),
                testing::ExitedWithCode(1),
                "^Сетковид: не хватает памяти, программа остановлена\\.\n$");
}

// Another thread faults while the program ends (here: after the line, with
// the end a moment away): the program still ends with 1, not with the fault.
TEST(LastWords, CrashOnAnotherThreadWaitsForTheEnd)
{
    EXPECT_EXIT(exitWithLine("линия.\n",
                             [] {
                                 std::thread([] { std::raise(SIGSEGV); }).detach();
                                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                             }),
                testing::ExitedWithCode(1),
                "^Сетковид: линия\\.\n$");
}

// The ending thread itself faulting in what it says after the line ends
// with 1 too, at once, rather than wait for an end that nobody brings.
TEST(LastWords, CrashAfterTheLineOnTheEndingThreadEnds)
{
    EXPECT_EXIT(exitWithLine("линия.\n", [] { std::raise(SIGSEGV); }),
                testing::ExitedWithCode(1),
                "^Сетковид: линия\\.\n$");
}

} // namespace
