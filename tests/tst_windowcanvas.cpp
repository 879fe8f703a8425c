// SPDX-License-Identifier: GPL-3.0-or-later
// The window's retained client area: what it paints must be the backdrop
// picture exactly (as the SVG draws it at the screen's density) with the
// completion caption on it, however the repaint's region is cut up, and
// without handing the copy to Qt's helper threads (a process short of
// address space cannot start them, and the paint would wait for ever).

#include "fonts.h"
#include "layout.h"
#include "offscreen.h"
#include "windowcanvas.h"

#include <QBackingStore>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

using namespace setkovid;

namespace {

// A bare window whose client area is the canvas, as Form1's is.
class Surface final : public QWidget
{
public:
    Surface()
    {
        setFixedSize(706, 487);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFont(makeFont(CaptionFont));
    }
    WindowCanvas canvas{*this, Form1Window::Background, Form1Window::Foreground};

protected:
    void paintEvent(QPaintEvent *event) override { canvas.paint(event); }
};

qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// The client area painted for `region` at the surface's density, into an
// image of the format of the X server's backing store.
QImage painted(QWidget &surface, const QRegion &region)
{
    const qreal ratio = surface.devicePixelRatioF();
    QImage image((QSizeF(surface.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    surface.render(&image, QPoint(), region, QWidget::DrawWindowBackground);
    return image;
}

// The client area less the controls over it, as the window's own paint gets
// it: a region of many rectangles.
QRegion aroundControls(QSize size)
{
    QRegion region(QRect(QPoint(0, 0), size));
    for (const QRect &control : {QRect(72, 48, 289, 289),
                                 QRect(384, 48, 289, 289),
                                 QRect(96, 352, 241, 65),
                                 QRect(432, 352, 33, 28),
                                 QRect(528, 352, 33, 28),
                                 QRect(72, 8, 113, 25)})
        region -= control;
    return region;
}

} // namespace

class tst_WindowCanvas : public QObject
{
    Q_OBJECT

public:
    static void initMain() { setkovid::testing::offscreenWithoutADisplay(); }

private slots:
    void paintsOnItsOwnThread();
    void showsBackdropAndCaptionExactly_data();
    void showsBackdropAndCaptionExactly();
    void printedLettersAreShownWithAllTheirInk_data();
    void printedLettersAreShownWithAllTheirInk();
};

// First, while no test has made Qt start its helper threads for anything
// else: painting the canvas, as the window's paint gets it, starts none.
void tst_WindowCanvas::paintsOnItsOwnThread()
{
    Surface surface;
    const qreal ratio = surface.devicePixelRatioF();
    if (ratio != std::round(ratio))
        QSKIP("at this density the backdrop is rendered from the SVG, with Qt's helper threads");
    const qsizetype threads = threadCount();
    const QRegion region = aroundControls(surface.size());
    painted(surface, region);
    surface.canvas.PSet(8000, 60);
    surface.canvas.Print("Рисунок получен");
    painted(surface, region);
    QCOMPARE(threadCount(), threads);
}

void tst_WindowCanvas::showsBackdropAndCaptionExactly_data()
{
    QTest::addColumn<bool>("captioned");
    QTest::newRow("before any mark") << false;
    QTest::newRow("after PSet and Print") << true;
}

void tst_WindowCanvas::showsBackdropAndCaptionExactly()
{
    QFETCH(bool, captioned);
    Surface surface;
    const qreal ratio = surface.devicePixelRatioF();

    // What a pupil must see: the picture as the SVG draws it over the
    // window's colour, and the caption's point and letters written on it.
    QImage expected((QSizeF(surface.size()) * ratio).toSize(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(ratio);
    expected.fill(QColor(128, 255, 255));
    {
        QPainter p(&expected);
        QSvgRenderer(QStringLiteral(":/images/backdrop.svg")).render(&p, QRectF(0, 0, 707, 488));
        if (captioned) {
            p.fillRect(QRect(533, 4, 1, 1), QColor(0, 0, 192));
            p.setPen(QColor(0, 0, 192));
            p.setFont(surface.font());
            p.drawText(QPoint(533, 4 + surface.fontMetrics().ascent()),
                       QStringLiteral("Рисунок получен"));
        }
    }
    if (captioned) {
        surface.canvas.PSet(8000, 60);
        surface.canvas.Print("Рисунок получен");
    }

    const QImage whole = painted(surface, QRegion(surface.rect()));
    QCOMPARE(whole.convertToFormat(QImage::Format_RGB32), expected);

    const QRegion region = aroundControls(surface.size());
    const QImage parts = painted(surface, region);
    for (const QRect &r : region) {
        // The device pixels the part covers whole (at 1.5 an edge can fall
        // inside a pixel).
        const QRect device(QPoint(qCeil(r.left() * ratio), qCeil(r.top() * ratio)),
                           QPoint(qFloor((r.right() + 1) * ratio) - 1,
                                  qFloor((r.bottom() + 1) * ratio) - 1));
        QVERIFY2(parts.copy(device) == whole.copy(device),
                 qPrintable(QStringLiteral("part at (%1, %2) differs").arg(r.left()).arg(r.top())));
    }
}

void tst_WindowCanvas::printedLettersAreShownWithAllTheirInk_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the completion caption") << QStringLiteral("Рисунок получен");
    // Marks stacked under a letter reach far below any face's descent, as
    // the descenders of an italic «у» reach below what some faces give.
    QTest::newRow("marks stacked below the descent")
        << QStringLiteral("у\u0326\u0326\u0326\u0326 получен\u0331\u0331\u0331");
}

// Only the part of the window that a Print changes is painted again: if that
// part is cut at the face's ascent and descent, what the screen keeps of the
// caption lacks the tails of its letters until something repaints it whole.
void tst_WindowCanvas::printedLettersAreShownWithAllTheirInk()
{
    QFETCH(QString, text);
    Surface surface;
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    // What the window keeps to show: off screen, the image of its backing
    // store, in device pixels.
    const auto onScreen = [&surface] {
        const auto *kept = dynamic_cast<const QImage *>(surface.backingStore()->paintDevice());
        return kept ? kept->copy().convertToFormat(QImage::Format_RGB32) : QImage();
    };
    const QImage before = onScreen();
    QVERIFY(!before.isNull());

    surface.canvas.PSet(8000, 60);
    surface.canvas.Print(text.toStdString());
    // The repaint comes with the window's next frame.
    QTRY_VERIFY2(onScreen() != before, "the caption was not painted at all");
    QTest::qWait(20);
    const QImage shown = onScreen();
    const QImage whole = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), whole.size());
    int missing = 0;
    QRect where;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (shown.pixel(x, y) != whole.pixel(x, y)) {
                ++missing;
                where |= QRect(x, y, 1, 1);
            }
    QVERIFY2(missing == 0,
             qPrintable(QStringLiteral("%1 device pixels of ink not shown, in %2 x %3 at (%4, %5)")
                            .arg(missing)
                            .arg(where.width())
                            .arg(where.height())
                            .arg(where.left())
                            .arg(where.top())));
}

QTEST_MAIN(tst_WindowCanvas)
#include "tst_windowcanvas.moc"
