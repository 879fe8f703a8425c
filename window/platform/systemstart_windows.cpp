// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the program is one file that may be started from a school's share
// or a USB stick, so Qt's Russian texts and the faces that stand in for
// "MS Sans Serif" and "Times New Roman" are inside it (windows/CMakeLists.txt).
#include "application.h"
#include "systemstart.h"

#include <QApplication>
#include <QDir>
#include <QFont>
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

namespace {

// The carried face a message box speaks in where Windows lacks its own: the
// bold sans of the window's buttons and labels.
const QLatin1String DialogFace("LiberationSans-Bold.ttf");

// Whether Windows has `family` with Cyrillic letters. A face it lacks is
// drawn in whatever Windows substitutes: under Wine, which has no Tahoma, a
// thin serif.
bool hasCyrillicFace(const QString &family)
{
    return QFontDatabase::families().contains(family)
           && QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

// The message box's text and its button take the application's font and the
// fonts Qt keeps for the box's classes, all of them from Windows' message
// font: any that names a face Windows lacks becomes the carried face, at its
// own size.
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
