// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QString>

#include <initializer_list>

class QWidget;
struct QMetaObject;

namespace setkovid {

// A role a screen reader needs where Qt would guess it from a widget's class.
struct AccessibleRole
{
    const QMetaObject &widgetClass;
    QAccessible::Role role;
};

// Gives the widgets of each class listed their role (the window is a frame,
// the pictures are images). Installed once, before the first control is
// asked about; later calls change nothing.
void installAccessibleRoles(std::initializer_list<AccessibleRole> roles);

// Says a line to a screen reader without moving the focus: what a press
// changed in the pictures, which the pupil cannot hear otherwise.
class Announcer final
{
public:
    // `window` is the window the line is said in.
    explicit Announcer(QWidget &window);

    void announce(const QString &text);

private:
    QWidget &m_window;
    // Where Qt has no announcements of its own: a status line of no size,
    // made at the first line, which the reader speaks each time it appears.
    QWidget *m_statusLine = nullptr;
};

} // namespace setkovid
