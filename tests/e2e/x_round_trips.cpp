// SPDX-License-Identifier: GPL-3.0-or-later
// Another program on the same display: times its round trips (GetInputFocus,
// the cheapest request with a reply) to the X server at DISPLAY, one every
// millisecond, until SIGTERM, then prints the longest wait and when it began.
// A server that serves one client alone (a grab) makes every other wait.
// Prints "ready" once connected.

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

volatile std::sig_atomic_t stopped = 0;

void stop(int)
{
    stopped = 1;
}

} // namespace

int main()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server at DISPLAY\n");
        xcb_disconnect(connection);
        return 2;
    }
    std::signal(SIGTERM, stop);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::duration longest{};
    Clock::duration longestAt{};
    long count = 0;
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stopped) {
        const Clock::time_point sent = Clock::now();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "the X server went away\n");
            xcb_disconnect(connection);
            return 2;
        }
        const Clock::duration waited = Clock::now() - sent;
        ++count;
        if (waited > longest) {
            longest = waited;
            longestAt = sent - start;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    using Ms = std::chrono::duration<double, std::milli>;
    std::printf("%.1f ms longest of %ld round trips, %.0f ms after the start\n",
                Ms(longest).count(),
                count,
                Ms(longestAt).count());
    xcb_disconnect(connection);
    return 0;
}
