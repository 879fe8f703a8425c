// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

namespace setkovid {

// The first call of main, before anything else runs. Opens on /dev/null any
// standard descriptor the launcher left closed (`setkovid 2>&-`), so that
// the display connection never takes its number and receives what is meant
// for the terminal. Then, until setUpApplication, holds back what Qt prints
// while the application object is made: a start with no display, or a
// display that cannot be reached, ends with one line in Russian and status 1
// instead of Qt's abort. From here on, running out of memory, and a display
// that goes away, end the program with a line in Russian and status 1 (not
// Qt's or Xlib's English words). A display reached over the network is sent
// the window's pixels in its requests, never through shared memory.
void prepareStart();

// Names the running program to the desktop and makes Qt's own texts (the
// message box's button) Russian, whatever the desktop's language, where Qt's
// translation is installed. `qtTranslation` must outlive the application.
// Prints what prepareStart held back.
void setUpApplication(QTranslator &qtTranslation);

// Chooses the desktop's X server, where there is one, over a Wayland
// compositor: through XWayland the desktop draws the window's frame, with the
// close button alone, places it where it asks and needs no Wayland plugin of
// Qt's. Without an X server the window opens under Wayland. A platform named
// in QT_QPA_PLATFORM is kept. Called before the application is made.
void preferX11();

} // namespace setkovid
