// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include "qtconvert.h"
#include "systemstart.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace setkovid {

namespace {

// The first of the faces named that this machine has with Cyrillic letters,
// alone; all of them when it has none, and Qt's own substitution picks. A missing face named
// first, or faces named after the one found, send Qt to fontconfig for
// substitutes, which costs more than the rest of the window's start-up.
QStringList familiesFor(const FontSpec &wanted)
{
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (std::string_view family : wanted.families) {
        const QString name = toQString(family);
        // "MS Sans Serif" of a Windows without Cyrillic letters draws none
        // of the window's texts.
        if (installed.contains(name)
            && QFontDatabase::writingSystems(name).contains(QFontDatabase::Cyrillic))
            return {name};
        families << name;
    }
    return families;
}

} // namespace

QFont makeFont(const FontSpec &wanted)
{
    QFont font;
    const QStringList families = familiesFor(wanted);
    font.setFamilies(families);
    if (families.value(0) != toQString(wanted.families.front()))
        font.setHintingPreference(standInFacesHinting());
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

OnlyShownFacesLoaded::OnlyShownFacesLoaded(QWidget &window, const FontSpec &boxFace)
    : m_applicationFont(QApplication::font())
{
    const QFont boxFont = makeFont(boxFace);
    QApplication::setFont(boxFont);
    window.setFont(boxFont);
}

OnlyShownFacesLoaded::~OnlyShownFacesLoaded()
{
    QApplication::setFont(m_applicationFont);
}

} // namespace setkovid
