// SPDX-License-Identifier: GPL-3.0-or-later
// The window's client area as Qt paints it off screen, at whatever density
// QT_SCALE_FACTOR asks: the picture a real desktop must show, pixel for pixel.
// Usage: window_picture OUT.png [start]   ("start" presses «Начало» first)
//        window_picture DIR exercise      (the whole exercise: after each
//        step both pictures and the caption's place, DIR/STEP-p1.png,
//        -p2.png, -caption.png, at the start the backdrop's two edges beside
//        the pictures, DIR/start-backdrop-left.png and -backdrop-right.png,
//        and DIR/regions.txt, their rectangles in the client area, for a
//        browser's screenshots to be cut alike)

#include "application.h"
#include "form1.h"
#include "script.h"
#include "twips.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QTranslator>

#include <cstring>

namespace {

using setkovid::testing::WindowControls;

// Where «Рисунок получен» is printed: from its left edge to near the window's edge,
// above the pictures.
QRect captionPlace(const QWidget &window, const WindowControls &controls)
{
    // On pixels a multiple of 4: whole device pixels at every density in
    // quarters (a grab from a fraction of a device pixel is painted shifted
    // by that fraction), where a browser's screenshot is cut alike.
    const int left = (setkovid::twipsToPixels(setkovid::Drawing::CaptionX) - 4) & ~3;
    const int right = (window.width() - 4) & ~3;
    return QRect(left, 0, right - left, (controls.p2->y() - 2) & ~3);
}

// `rect` of the window as the whole window paints it, cut at the device
// pixels nearest its edges, as a browser's screenshot is cut: a region
// grabbed on its own from inside a device pixel (72 pixels are 127.06 at
// 60/34) would be painted shifted by that fraction.
QImage cut(const QImage &whole, const QRect &rect)
{
    const qreal ratio = whole.devicePixelRatio();
    return whole.copy(qRound(rect.x() * ratio),
                      qRound(rect.y() * ratio),
                      qRound(rect.width() * ratio),
                      qRound(rect.height() * ratio));
}

int wholeExercise(QWidget &window, WindowControls &controls, const QString &dir)
{
    QDir().mkpath(dir);
    const QRect caption = captionPlace(window, controls);
    bool saved = true;
    const auto shots = [&](const QString &step) {
        QCoreApplication::processEvents();
        const QImage whole = window.grab().toImage();
        saved &= cut(whole, controls.p1->geometry()).save(dir + '/' + step + "-p1.png");
        saved &= cut(whole, controls.p2->geometry()).save(dir + '/' + step + "-p2.png");
        saved &= cut(whole, caption).save(dir + '/' + step + "-caption.png");
    };
    // Left of the left picture, and right of the right one below the
    // caption: the backdrop alone, its two corners' drawings in it; on
    // pixels a multiple of 4, as the caption's place.
    const int bottom = window.height() & ~3;
    const QRect backdropLeft(0, 0, controls.p1->x() & ~3, bottom);
    const int right = (controls.p2->geometry().right() + 4) & ~3;
    const QRect backdropRight(right,
                              controls.p2->y() & ~3,
                              (window.width() & ~3) - right,
                              bottom - (controls.p2->y() & ~3));
    controls.Command2->click();
    shots(QStringLiteral("start"));
    const QImage started = window.grab().toImage();
    saved &= cut(started, backdropLeft).save(dir + "/start-backdrop-left.png");
    saved &= cut(started, backdropRight).save(dir + "/start-backdrop-right.png");
    int n = 0;
    for (const setkovid::GridPoint &vertex : setkovid::HousePoints) {
        ++n;
        controls.t1->setText(QString::number(vertex.x));
        controls.t2->setText(QString::number(vertex.y));
        controls.Command3->click();
        shots(QStringLiteral("accept-%1").arg(n));
        controls.Command5->click();
        shots(QStringLiteral("next-%1").arg(n));
    }
    QFile regions(dir + "/regions.txt");
    if (!regions.open(QIODevice::WriteOnly))
        return 1;
    QTextStream out(&regions);
    const auto line = [&](const char *name, const QRect &r) {
        out << name << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
            << '\n';
    };
    line("p1", controls.p1->geometry());
    line("p2", controls.p2->geometry());
    line("caption", caption);
    line("backdrop-left", backdropLeft);
    line("backdrop-right", backdropRight);
    line("window", QRect(QPoint(0, 0), window.size()));
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTranslator qtTranslation;
    setkovid::setUpApplication(qtTranslation);
    if (argc < 2)
        return 2;
    setkovid::Form1 window;
    window.show();
    WindowControls controls;
    if (!controls.findIn(window).isEmpty())
        return 2;
    if (argc > 2 && std::strcmp(argv[2], "exercise") == 0)
        return wholeExercise(window, controls, QString::fromLocal8Bit(argv[1]));
    if (argc > 2 && std::strcmp(argv[2], "start") == 0)
        controls.Command2->click();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
