// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the program is one file that may be started from a school's share
// or a USB stick, so Qt's Russian texts and the faces that stand in for
// "MS Sans Serif" and "Times New Roman" are inside it (windows/CMakeLists.txt).
#include "application.h"
#include "systemstart.h"

#include <QDir>
#include <QFontDatabase>

namespace setkovid {

// A program of the GUI subsystem starts with no console at all.
void openClosedStandardDescriptors() {}

// Windows reserves a thread's 1 MB stack and no pool of its own, and sets no
// limit on the address space.
void reserveLittleAddressSpace() {}

// Windows always has its desktop.
bool noDisplayAnywhere()
{
    return false;
}

// The display is the machine's own, and Windows' own words end a lost one.
void prepareDisplayConnection(void (*)()) {}

QString qtTranslationsFolder()
{
    return QStringLiteral(":/translations");
}

void addOwnFaces()
{
    const QDir faces(QStringLiteral(":/faces"));
    for (const QString &name : faces.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(faces.filePath(name));
}

// GDI, Qt's default on Windows, hints the bold Liberation Sans at 13 px down
// to the stems of the regular face; DirectWrite, which Qt takes for any other
// preference, keeps them bold, hinted in height alone as on Linux.
QFont::HintingPreference standInFacesHinting()
{
    return QFont::PreferVerticalHinting;
}

// There is only one windowing system.
void preferX11() {}

} // namespace setkovid
