// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the program's start that differ from one system to another:
// systemstart_posix.cpp for Linux and the other X11 and Wayland desktops,
// systemstart_windows.cpp for Windows. application.cpp calls them.

#include <QFont>
#include <QString>

namespace setkovid {

// Opens on /dev/null any standard descriptor the launcher left closed.
void openClosedStandardDescriptors();

// True when there is no display to open a window on, before Qt tries.
bool noDisplayAnywhere();

// Where Qt's own Russian texts (qtbase_ru.qm) are.
QString qtTranslationsFolder();

// Makes the faces that the program carries within it known to Qt, where it
// carries any. Called once the application exists.
void addOwnFaces();

// How the faces that stand in for the window's own are hinted.
QFont::HintingPreference standInFacesHinting();

} // namespace setkovid
