// SPDX-License-Identifier: GPL-3.0-or-later
// A system whose display is its own, reached by no connection that could
// fail or be missing: Windows' desktop, the browser's page. A program there
// starts with no standard descriptors to mend and one windowing system.
#include "application.h"
#include "systemstart.h"

namespace setkovid {

void openClosedStandardDescriptors() {}

// Windows reserves a thread's 1 MB stack and no pool of its own; the page has
// no threads; neither sets a limit on the address space.
void reserveLittleAddressSpace() {}

bool noDisplayAnywhere()
{
    return false;
}

// The system's own words end a display that goes away.
void prepareDisplayConnection(void (*)()) {}

void preferX11() {}

// The system's own font database.
void prepareFontFolder() {}

} // namespace setkovid
