// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowcanvas.h"

#include "imagememory.h"
#include "qtconvert.h"
#include "retainedimage.h"
#include "twips.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <utility>

namespace setkovid {

WindowCanvas::WindowCanvas(QWidget &surface, Colour background, Colour foreground)
    : m_surface(surface)
    , m_background(toQColor(background))
    , m_foreground(toQColor(foreground))
{}

void WindowCanvas::prepare()
{
    const qreal ratio = m_surface.devicePixelRatioF();
    if (!m_backdrop.pieces.empty() && qFuzzyCompare(m_backdrop.ratio, ratio)) {
        if (!m_backdrop.standIn)
            return;
        Backdrop own = bakedWindowBackdrop(m_surface.size(), ratio);
        if (own.pieces.empty())
            return;
        m_backdrop = std::move(own);
    } else {
        m_backdrop = windowBackdrop(m_surface.size(), m_background, ratio);
    }
    m_image = QImage();
    for (const Mark &mark : m_marks)
        draw(mark);
}

void WindowCanvas::draw(const Mark &mark)
{
    if (m_image.isNull())
        m_image = m_backdrop.whole();
    // The backdrop's own pixels, until now shared with its baked piece.
    QPainter p(&writableImage(m_image));
    p.setPen(m_foreground);
    if (mark.text.empty()) {
        // One pixel of the window; at a higher density, the block it becomes.
        p.fillRect(QRect(mark.at, QSize(1, 1)), m_foreground);
        return;
    }
    p.setFont(m_surface.font());
    p.drawText(QPoint(mark.at.x(), mark.at.y() + m_surface.fontMetrics().ascent()),
               toQString(mark.text));
}

void WindowCanvas::PSet(float x, float y)
{
    m_current = QPoint(twipsToPixels(x), twipsToPixels(y));
    m_marks.push_back({m_current, {}});
    prepare();
    draw(m_marks.back());
    m_surface.update(QRect(m_current, QSize(1, 1)));
}

void WindowCanvas::Print(std::string_view text)
{
    const Mark mark{m_current, std::string(text)};
    m_marks.push_back(mark);
    prepare();
    draw(mark);
    m_surface.update(inkArea(mark));
    m_current = QPoint(0, m_current.y() + m_surface.fontMetrics().height());
}

QRect WindowCanvas::inkArea(const Mark &mark) const
{
    // A face's ascent and descent need not hold its letters: the descenders
    // of an italic «у» reach below the descent some faces give, and the
    // slant beyond the advance. The glyphs' outlines say where the ink is;
    // a pixel around them takes the smoothing of their edges.
    const QString text = toQString(mark.text);
    const QFontMetrics metrics = m_surface.fontMetrics();
    QPainterPath outlines;
    outlines.addText(QPointF(0, 0), m_surface.font(), text);
    const QRect line(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
    const QRect ink = line | outlines.boundingRect().toAlignedRect()
                      | metrics.tightBoundingRect(text) | metrics.boundingRect(text);
    return ink.adjusted(-1, -1, 1, 1).translated(mark.at.x(), mark.at.y() + metrics.ascent());
}

void WindowCanvas::paint(QPaintEvent *event)
{
    prepare();
    QPainter p(&m_surface);
    const QRegion &region = event->region();
    const qreal ratio = m_backdrop.ratio;
    if (!m_image.isNull()) {
        paintRetainedImage(p, region, m_image, QPointF(0, 0), ratio);
        return;
    }
    for (const QRect &r : region)
        p.fillRect(r, QColor(m_backdrop.field));
    for (const Backdrop::Piece &piece : m_backdrop.pieces)
        paintRetainedImage(p, region, piece.pixels, QPointF(piece.at) / ratio, ratio);
}

} // namespace setkovid
