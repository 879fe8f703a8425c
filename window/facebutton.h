// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour.h"

#include <QPushButton>

namespace setkovid {

// A push button with a flat face in its own colour and a raised bevel,
// painted the same whatever the desktop's style is. Space and Enter press it.
class FaceButton final : public QPushButton
{
    Q_OBJECT
public:
    FaceButton(const QString &caption, Colour face, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_face;
};

} // namespace setkovid
