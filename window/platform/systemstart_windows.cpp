// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the program is one file that may be started from a school's share
// or a USB stick, so Qt's Russian texts and the faces that stand in for
// "MS Sans Serif" and "Times New Roman" are inside it (faces_embedded.cpp).
#include "systemstart.h"

#include <QWidget>

namespace setkovid {

// The baked images are among the program's resources.
void addImagesFromPage() {}

// GDI, Qt's default on Windows, hints the bold Liberation Sans at 13 px down
// to the stems of the regular face; DirectWrite, which Qt takes for any other
// preference, keeps them bold, hinted in height alone as on Linux.
QFont::HintingPreference standInFacesHinting()
{
    return QFont::PreferVerticalHinting;
}

void showWindow(QWidget &window)
{
    window.show();
}

} // namespace setkovid
