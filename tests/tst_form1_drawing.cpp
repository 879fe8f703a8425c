// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window draws, headless: the backdrop around the controls,
// the house a whole exercise rebuilds, and the caption it earns.

#include "form1test.h"
#include "pixels.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

#include <algorithm>

using namespace setkovid;
using namespace setkovid::testing;

class tst_Form1Drawing : public Form1Test
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void wholeExerciseRebuildsTheHouse();
    void captionIsWrittenOnceAndStays();
    void captionIsBoldItalic16PxLettersOnly_data();
    void captionIsBoldItalic16PxLettersOnly();
    void backdropTitleFillsItsBandCentred();
    void backdropDecorationsTouchTheirCorners_data();
    void backdropDecorationsTouchTheirCorners();
    void windowColourNeverShowsOutsideTheControls();
};

void tst_Form1Drawing::wholeExerciseRebuildsTheHouse()
{
    const QImage house = p1->grab().toImage();
    startAndAnswerAll();
    QApplication::processEvents();
    // p1 is back to its backdrop: the last mark is gone.
    QCOMPARE(p1->grab().toImage(), house);

    // The pupil's blue figure is the house, pixel for pixel, but for the dots
    // of vertices 4 and 10: Accept drew those over a wall an earlier Next had
    // finished, so their green stays on top of the blue there.
    const QImage answer = p2->grab().toImage();
    PixelSet expected = pixelsOf(house, HouseBlue);
    PixelSet drawn = pixelsOf(answer, HouseBlue);
    QVERIFY(expected.size() > 1000);
    const auto nearDotOf = [](const std::pair<int, int> &p) {
        // Frame 2 px + mapped centres of (0, −6) and (5, 1).
        for (QPoint centre : {QPoint(2 + 143, 2 + 249), QPoint(2 + 232, 2 + 125)})
            if (qAbs(p.first - centre.x()) <= 4 && qAbs(p.second - centre.y()) <= 4)
                return true;
        return false;
    };
    for (auto it = expected.begin(); it != expected.end();)
        it = nearDotOf(*it) ? expected.erase(it) : std::next(it);
    for (auto it = drawn.begin(); it != drawn.end();)
        it = nearDotOf(*it) ? drawn.erase(it) : std::next(it);
    QCOMPARE(drawn.size(), expected.size());
    QVERIFY(drawn == expected);
    // Around those two dots the green lies over the wall, and the edge
    // drawn later through the vertex covers the dot's middle.
    for (QPoint centre : {QPoint(2 + 143, 2 + 249), QPoint(2 + 232, 2 + 125)}) {
        QCOMPARE(QColor(answer.pixel(centre)), QColor(HouseBlue));
        int green = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                green += (answer.pixel(centre + QPoint(dx, dy)) & 0xFFFFFF) == 0x288C28;
        QVERIFY2(green > 0, "no green left around a vertex dot");
    }
}

void tst_Form1Drawing::captionIsWrittenOnceAndStays()
{
    const QImage before = form->grab().toImage();
    startAndAnswerAll();
    const QImage after = form->grab().toImage();
    QCOMPARE(QColor(after.pixel(533, 4)), QColor(CaptionBlue));

    // Outside the pictures only the caption changed: right of the title,
    // from its corner at (533, 4), one line high, dark blue letters.
    QRect changed;
    int darkBlue = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QPoint p(x, y);
            if (p1->geometry().contains(p) || p2->geometry().contains(p))
                continue;
            if (after.pixel(p) != before.pixel(p)) {
                changed |= QRect(p, QSize(1, 1));
                darkBlue += (after.pixel(p) & 0xFFFFFF) == (CaptionBlue & 0xFFFFFF);
            }
        }
    QCOMPARE(changed.topLeft().x(), 533);
    QCOMPARE(changed.top(), 4);
    QVERIFY2(changed.height() <= 20 && changed.width() > 100 && changed.right() < 706,
             qPrintable(
                 QStringLiteral("caption spans %1x%2").arg(changed.width()).arg(changed.height())));
    QVERIFY(darkBlue > 100);

    // Further Nexts write no second caption, and covering the window keeps it.
    type(t1, "1");
    type(t2, "1");
    QTest::mouseClick(Command5, Qt::LeftButton);
    form->hide();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->grab().toImage().copy(0, 0, 706, 40), after.copy(0, 0, 706, 40));
}

// The caption is the pupil's reward; written in another face or on a
// background of its own it would no longer sit on the backdrop as the
// window's own lettering. Each row paints the text itself over the backdrop
// that was there before and compares the band pixel for pixel: only the
// window's face, letters only, may match.
void tst_Form1Drawing::captionIsBoldItalic16PxLettersOnly_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("matches");

    QTest::newRow("bold italic 16 px, letters only: the caption")
        << 16 << true << true << false << true;
    QTest::newRow("regular weight is told apart") << 16 << false << true << false << false;
    QTest::newRow("upright is told apart") << 16 << true << false << false << false;
    QTest::newRow("15 px is told apart") << 15 << true << true << false << false;
    QTest::newRow("17 px is told apart") << 17 << true << true << false << false;
    QTest::newRow("an opaque background is told apart") << 16 << true << true << true << false;
}

void tst_Form1Drawing::captionIsBoldItalic16PxLettersOnly()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, opaque);
    QFETCH(bool, matches);

    const QRect band(500, 0, 206, 40); // right of the title, above the pictures
    QImage expected = form->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(band);
    startAndAnswerAll();
    const QImage shown = form->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(band);
    {
        QFont face(QStringLiteral("Liberation Sans"));
        face.setPixelSize(pixelSize);
        face.setBold(bold);
        face.setItalic(italic);
        QPainter p(&expected);
        const QPoint corner = QPoint(533, 4) - band.topLeft();       // the line's top-left corner
        p.fillRect(QRect(corner, QSize(1, 1)), QColor(CaptionBlue)); // the point set before it
        p.setFont(face);
        p.setPen(QColor(CaptionBlue));
        if (opaque) {
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(QColor(128, 255, 255)); // the window's own colour
        }
        p.drawText(corner + QPoint(0, QFontMetrics(face).ascent()),
                   QStringLiteral("Рисунок получен"));
    }
    QCOMPARE(shown == expected, matches);
}

// The backdrop is the window's one picture; the title's band and the two
// decorations' corners are what the pupil sees of it around the controls.
void tst_Form1Drawing::backdropTitleFillsItsBandCentred()
{
    const QImage shot = form->grab().toImage();
    // Between «Начало» and the right edge, above the pictures.
    const QRect searched(QPoint(186, 0), QPoint(705, 47));
    QRect letters;
    int titleBlue = 0;
    for (int y = searched.top(); y <= searched.bottom(); ++y)
        for (int x = searched.left(); x <= searched.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A letter's inside is dark blue, well away from the pale field
            // that its smoothed edges fade into.
            if (c.red() < 100 && c.green() < 100 && c.blue() > c.red() + 50)
                letters |= QRect(x, y, 1, 1);
            titleBlue += qAbs(c.red() - 47) + qAbs(c.green() - 50) + qAbs(c.blue() - 129) <= 12;
        }
    const QString seen = QStringLiteral("letters in (%1, %2)-(%3, %4), %5 of the title's blue")
                             .arg(letters.left())
                             .arg(letters.top())
                             .arg(letters.right())
                             .arg(letters.bottom())
                             .arg(titleBlue);
    QVERIFY2(letters.top() == 14 && letters.bottom() == 41, qPrintable(seen));
    QVERIFY2(qAbs(letters.center().x() - 706 / 2) <= 10, qPrintable(seen));
    QVERIFY2(titleBlue > 300, qPrintable(seen));
}

void tst_Form1Drawing::backdropDecorationsTouchTheirCorners_data()
{
    QTest::addColumn<QRect>("searched"); // where nothing but the decoration lies
    QTest::addColumn<QRect>("expected"); // the part inside the client area
    QTest::addColumn<bool>("topLeft");   // else bottom-right

    // Left of «Начало» and p1, above the instruction.
    QTest::newRow("top-left, about 64 x 134, touches the left and top edges")
        << QRect(QPoint(0, 0), QPoint(71, 351)) << QRect(0, 0, 64, 134) << true;
    // Right of «Дальше», «Принять ответ» and t2, below p2: about 89 x 149
    // less the picture's last column and row, outside the client area.
    QTest::newRow("bottom-right, about 89 x 149, reaches the right and bottom edges")
        << QRect(QPoint(561, 337), QPoint(705, 486))
        << QRect(QPoint(706 - 88, 487 - 148), QPoint(705, 486)) << false;
}

void tst_Form1Drawing::backdropDecorationsTouchTheirCorners()
{
    QFETCH(QRect, searched);
    QFETCH(QRect, expected);
    QFETCH(bool, topLeft);

    const QImage shot = form->grab().toImage();
    QRect found;
    for (int y = searched.top(); y <= searched.bottom(); ++y)
        for (int x = searched.left(); x <= searched.right(); ++x)
            if (shot.pixelColor(x, y) != QColor(195, 255, 255))
                found |= QRect(x, y, 1, 1);
    const QString seen = QStringLiteral("found (%1, %2)-(%3, %4)")
                             .arg(found.left())
                             .arg(found.top())
                             .arg(found.right())
                             .arg(found.bottom());
    if (topLeft)
        QVERIFY2(found.topLeft() == expected.topLeft(), qPrintable(seen));
    else
        QVERIFY2(found.bottomRight() == expected.bottomRight(), qPrintable(seen));
    QVERIFY2(qAbs(found.width() - expected.width()) <= 2
                 && qAbs(found.height() - expected.height()) <= 2,
             qPrintable(seen));
}

// The window's colour is what a gap in the backdrop would show; the buttons'
// faces share it, so only they may.
void tst_Form1Drawing::windowColourNeverShowsOutsideTheControls()
{
    const QImage shot = form->grab().toImage();
    QCOMPARE(shot.size(), QSize(706, 487));
    const QList<QWidget *> controls = form->findChildren<QWidget *>(QString(),
                                                                    Qt::FindDirectChildrenOnly);
    QVERIFY(!controls.isEmpty());
    int shown = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(controls.begin(), controls.end(), [p](QWidget *w) {
                    return w->geometry().contains(p);
                }))
                continue;
            if (QColor(shot.pixel(p)) == QColor(128, 255, 255) && shown++ == 0)
                first = p;
        }
    QVERIFY2(shown == 0,
             qPrintable(QStringLiteral("%1 pixels, the first at (%2, %3)")
                            .arg(shown)
                            .arg(first.x())
                            .arg(first.y())));
}

QTEST_MAIN(tst_Form1Drawing)
#include "tst_form1_drawing.moc"
