// SPDX-License-Identifier: GPL-3.0-or-later
#include "facebutton.h"

#include "qtconvert.h"
#include "sunkenframe.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace setkovid {

namespace {

// The raised bevel, outer ring first: light on the top and left, dark on the
// bottom and right.
struct BevelRing
{
    Colour topLeft;
    Colour bottomRight;
};
constexpr BevelRing RaisedBevel[] = {
    {rgb(255, 255, 255), rgb(0, 0, 0)},
    {rgb(223, 223, 223), rgb(128, 128, 128)},
};

void paintRing(QPainter &p, const QRect &r, const BevelRing &ring)
{
    p.setPen(toQColor(ring.topLeft));
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    p.setPen(toQColor(ring.bottomRight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Hands `event` to `handle`, with Space for its key where it is Enter, on the
// main keys or the keypad; modifiers and repeat stay as they were.
template<typename Handler>
void enterAsSpace(QKeyEvent *event, Handler handle)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        handle(event);
        return;
    }
    QKeyEvent space(event->type(),
                    Qt::Key_Space,
                    event->modifiers(),
                    event->nativeScanCode(),
                    event->nativeVirtualKey(),
                    event->nativeModifiers(),
                    QStringLiteral(" "),
                    event->isAutoRepeat(),
                    event->count());
    handle(&space);
    event->setAccepted(space.isAccepted());
}

} // namespace

FaceButton::FaceButton(const QString &caption, Colour face, QWidget *parent)
    : QPushButton(caption, parent)
    , m_face(face)
{
    setAutoDefault(false);
    setDefault(false);
}

// Enter presses the focused button just as Space does: down while the key is
// held, clicked when it is let go. No button is a default button, so Qt's own
// push button leaves Enter unused.
void FaceButton::keyPressEvent(QKeyEvent *event)
{
    enterAsSpace(event, [this](QKeyEvent *e) { QPushButton::keyPressEvent(e); });
}

void FaceButton::keyReleaseEvent(QKeyEvent *event)
{
    enterAsSpace(event, [this](QKeyEvent *e) { QPushButton::keyReleaseEvent(e); });
}

void FaceButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, toQColor(m_face));
    const bool down = isDown();
    if (down) {
        paintSunkenFrame(p, r);
    } else {
        QRect ring = r;
        for (const BevelRing &b : RaisedBevel) {
            paintRing(p, ring, b);
            ring.adjust(1, 1, -1, -1);
        }
    }
    const QRect label = down ? r.translated(1, 1) : r;
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = label.adjusted(4, 4, -4, -4);
        focus.backgroundColor = toQColor(m_face);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace setkovid
