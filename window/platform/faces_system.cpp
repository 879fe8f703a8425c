// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop whose system has Qt's Russian texts and the faces.
#include "systemstart.h"

#include <QLibraryInfo>

namespace setkovid {

// The system's own: Debian's qt6-translations-l10n.
QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The desktop's fontconfig has the faces.
void addOwnFaces() {}

} // namespace setkovid
