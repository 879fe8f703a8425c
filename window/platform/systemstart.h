// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the program's start that differ from one system to another:
// systemstart_posix.cpp for Linux and the other X11 and Wayland desktops,
// systemstart_windows.cpp for Windows, systemstart_web.cpp for the browser;
// the faces and Qt's texts in faces_system.cpp or faces_embedded.cpp.
// application.cpp calls them.

#include <QByteArray>
#include <QFont>
#include <QString>

class QWidget;

namespace setkovid {

// Opens on /dev/null any standard descriptor the launcher left closed.
void openClosedStandardDescriptors();

// Before any thread starts: keeps the address space the program reserves
// for its threads small (their memory pools and stacks), and ends the program
// with its memory line at once when the system's limit on the address space
// is below what the window needs at any density.
void reserveLittleAddressSpace();

// The least address-space limit, in MB, the program starts under: the
// window needs 99 MB at the densest of the densities 1 to 2 (Debian 12,
// Qt 6.4); above it, room for a system with more faces or a later Qt. Below
// it Qt's own libraries run out half way, some of them (D-Bus, fontconfig,
// the painting of the window) into a crash rather than a word.
inline constexpr unsigned LeastAddressSpaceMB = 110;

// True when there is no display to open a window on, before Qt tries.
bool noDisplayAnywhere();

// Before the display is opened: has `lost` run (it must not return) when the
// X server goes away while Xlib has the connection, in place of Xlib's own
// words; and has Qt send a display reached over the network the window's
// pixels in its requests, not through shared memory.
void prepareDisplayConnection(void (*lost)());

// Before Qt reads its font folder: where the program carries its faces and
// Qt reads no fontconfig, Qt's own folder of faces, which is not there, is one
// it finds nothing in, rather than a warning at every start.
void prepareFontFolder();

// Whether DISPLAY names an X server reached over the network ("host:0",
// "localhost:10.0" as ssh -X sets it) rather than one of this machine's own
// (":0", "unix:0", a socket's path).
bool displayOverNetwork(const QByteArray &display);

// Where Qt's own Russian texts (qtbase_ru.qm) are.
QString qtTranslationsFolder();

// Makes the faces that the program carries within it known to Qt, where it
// carries any. Called once the application exists.
void addOwnFaces();

// Makes known to Qt, among the resources, the baked images that the page
// fetched beside the program (the browser's backdrop of the screen's
// density); elsewhere they are inside the program and this does nothing.
// Called once the application exists, and again when the density changes.
void addImagesFromPage();

// How the faces that stand in for the window's own are hinted.
QFont::HintingPreference standInFacesHinting();

// Shows the program's window as the system shows a window of one size.
void showWindow(QWidget &window);

} // namespace setkovid
