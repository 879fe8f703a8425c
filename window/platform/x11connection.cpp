// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11connection.h"

#include <X11/Xlib.h>

namespace setkovid {

namespace {

void (*endProgram)() = nullptr;

int connectionLost(Display *)
{
    endProgram();
    return 0; // not reached: Xlib ends the program after a handler returns
}

} // namespace

void whenX11ConnectionLost(void (*end)())
{
    endProgram = end;
    XSetIOErrorHandler(connectionLost);
}

} // namespace setkovid
