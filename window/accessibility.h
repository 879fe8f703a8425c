// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace setkovid {

// The roles a screen reader needs where Qt would guess from the widgets'
// classes: the window is a frame, the pictures are images. Installed once,
// before the first control is asked about.
void installAccessibleRoles();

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
