// SPDX-License-Identifier: GPL-3.0-or-later
// A program that carries Qt's Russian texts and the faces that stand in for
// the window's own inside itself (window/platform/CMakeLists.txt): on
// Windows, started from a school's share or a USB stick, and in the browser.
#include "systemstart.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace setkovid {

QString qtTranslationsFolder()
{
    return QStringLiteral(":/translations");
}

namespace {

// The carried face a message box speaks in where the system lacks its own:
// the bold sans of the window's buttons and labels.
const QLatin1String DialogFace("LiberationSans-Bold.ttf");

// Whether the system has `family` with Cyrillic letters. A face it lacks is
// drawn in whatever the system substitutes: under Wine, which has no Tahoma,
// a thin serif.
bool hasCyrillicFace(const QString &family)
{
    return QFontDatabase::families().contains(family)
           && QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

// The message box's text and its button take the application's font and the
// fonts Qt keeps for the box's classes, all of them from the system's message
// font: any that names a face the system lacks becomes the carried face, at
// its own size.
void standInForMissingDialogFaces(const QString &family)
{
    const auto standIn = [&family](QFont font) {
        font.setFamilies({family});
        font.setBold(true);
        font.setItalic(false);
        font.setHintingPreference(standInFacesHinting());
        return font;
    };
    for (const char *className : {"QMessageBox", "QMessageBoxLabel"}) {
        const QFont font = QApplication::font(className);
        if (!hasCyrillicFace(font.family()))
            QApplication::setFont(standIn(font), className);
    }
    // The application's font last: where Qt drops the classes' own fonts
    // on a change of it, the box takes this one.
    if (!hasCyrillicFace(QApplication::font().family()))
        QApplication::setFont(standIn(QApplication::font()));
}

} // namespace

void addOwnFaces()
{
    const QDir faces(QStringLiteral(":/faces"));
    QString dialogFamily;
    for (const QString &name : faces.entryList(QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(faces.filePath(name));
        if (name == DialogFace && id >= 0)
            dialogFamily = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (!dialogFamily.isEmpty())
        standInForMissingDialogFaces(dialogFamily);
}

} // namespace setkovid
