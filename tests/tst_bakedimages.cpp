// SPDX-License-Identifier: GPL-3.0-or-later
// The window's backdrop and icon are decoded at build time so that the first
// paint renders no SVG. A density whose baked file is missing would quietly
// render it after all, and a stale or misread file would show other pixels:
// both only show here.

#include "bakedimages.h"
#include "layout.h"
#include "offscreen.h"
#include "qtconvert.h"

#include <QResource>
#include <QtTest>

using namespace setkovid;

namespace {

QSize clientSize()
{
    return {twipsToPixels(Form1Window::Width), twipsToPixels(Form1Window::Height)};
}

QColor field()
{
    return toQColor(Form1Window::Background);
}

const QString BackdropSource = QStringLiteral(":/images/backdrop.svg");

} // namespace

class tst_BakedImages : public QObject
{
    Q_OBJECT

public:
    static void initMain() { setkovid::testing::offscreenWithoutADisplay(); }

private slots:
    void backdropIsBakedAtEveryListedDensity_data();
    void backdropIsBakedAtEveryListedDensity();
    void otherDensitiesRenderTheSvg();
    void iconIsThePngDecoded();
};

// SETKOVID_BAKED_RATIOS is the build's own list of baked densities.
void tst_BakedImages::backdropIsBakedAtEveryListedDensity_data()
{
    QTest::addColumn<int>("ratio");
    const QStringList ratios
        = qEnvironmentVariable("SETKOVID_BAKED_RATIOS").split(u' ', Qt::SkipEmptyParts);
    if (ratios.isEmpty())
        QFAIL("SETKOVID_BAKED_RATIOS names no density");
    for (const QString &ratio : ratios)
        QTest::newRow(qPrintable(ratio + u'x')) << ratio.toInt();
}

void tst_BakedImages::backdropIsBakedAtEveryListedDensity()
{
    QFETCH(int, ratio);
    QVERIFY(QResource(QStringLiteral(":/images/") + bakedBackdropName(ratio)).isValid());
    const QImage baked = windowBackdrop(clientSize(), field(), ratio).whole();
    QCOMPARE(baked.devicePixelRatio(), qreal(ratio));
    QCOMPARE(baked, renderBackdrop(BackdropSource, clientSize(), field(), ratio));
}

void tst_BakedImages::otherDensitiesRenderTheSvg()
{
    for (const qreal ratio : {1.5, 3.0}) {
        const QImage image = windowBackdrop(clientSize(), field(), ratio).whole();
        QCOMPARE(image.size(), (QSizeF(clientSize()) * ratio).toSize());
        QCOMPARE(image, renderBackdrop(BackdropSource, clientSize(), field(), ratio));
    }
}

void tst_BakedImages::iconIsThePngDecoded()
{
    const QImage png
        = QImage(QStringLiteral(":/images/setkovid-48.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), IconSize);
    QVERIFY(QResource(QStringLiteral(":/images/") + bakedIconName()).isValid());
    // Both through a pixmap, which keeps its pixels premultiplied.
    QCOMPARE(programIcon().pixmap(IconSize).toImage(), QPixmap::fromImage(png).toImage());
}

QTEST_MAIN(tst_BakedImages)
#include "tst_bakedimages.moc"
