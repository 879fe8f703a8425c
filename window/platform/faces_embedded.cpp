// SPDX-License-Identifier: GPL-3.0-or-later
// A program that carries Qt's Russian texts and the faces that stand in for
// the window's own inside itself (window/platform/CMakeLists.txt): on
// Windows, started from a school's share or a USB stick, and in the browser.
#include "systemstart.h"

#include <QDir>
#include <QFontDatabase>

namespace setkovid {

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

} // namespace setkovid
