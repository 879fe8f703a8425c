// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bakedimages.h"
#include "ports.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

class QPaintEvent;
class QWidget;

namespace setkovid {

// The window's client area as the exercise draws on it: the backdrop picture
// and whatever PSet and Print put there, kept in an image so that it stays
// through any repaint. The window it belongs to forwards its paint events.
class WindowCanvas final : public WindowPort
{
public:
    // `surface` is the window whose client area this is; Print writes in its
    // font. `background` lies under the backdrop picture, and PSet and Print
    // draw in `foreground`.
    WindowCanvas(QWidget &surface, Colour background, Colour foreground);

    void PSet(float x, float y) override;
    void Print(std::string_view text) override;

    // Copies the retained pixels that `event` asks for onto the surface.
    void paint(QPaintEvent *event);

private:
    // What PSet and Print put on the window, kept so that the image can be
    // made again for another screen density.
    struct Mark
    {
        QPoint at;        // pixels of the client area
        std::string text; // empty for a PSet point
    };

    void prepare();
    void draw(const Mark &mark);
    // The part of the surface that a printed mark's letters cover, wherever
    // the face's own metrics say they end.
    QRect inkArea(const Mark &mark) const;

    QWidget &m_surface;
    QColor m_background;
    QColor m_foreground;
    // Until the first mark the backdrop is painted from its pieces; the first
    // mark makes the whole image, backdrop and marks, at device resolution.
    Backdrop m_backdrop;
    QImage m_image;
    std::vector<Mark> m_marks;
    QPoint m_current;
};

} // namespace setkovid
