// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the desktop and a pupil first see it, headless: its
// controls where the window description puts them, in their faces and
// colours, at its one size, and at the screen's density.

#include "form1test.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace setkovid;
using namespace setkovid::testing;

namespace {

// Notes every size its widget is given.
class ResizeWatch : public QObject
{
public:
    // Keeps a reference, not a copy, so the list must outlive the watch: the caller declares the
    // list first and it is destroyed last.
    explicit ResizeWatch(QList<QSize> &sizes)
        : m_sizes(sizes)
    {}
    // Sees each event before the watched widget does. Returning false lets the widget go on to
    // handle its resize; true would swallow the event and the window could not react to it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_sizes << static_cast<QResizeEvent *>(event)->size();
        return false;
    }

private:
    QList<QSize> &m_sizes;
};

} // namespace

// Qt Test pairs each slot with its _data twin by name and runs it once per row. The controls used
// here by bare name, such as Label3, and the form itself come from the base class.
class tst_Form1Layout : public Form1Test
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every row, not once per function, so a row that resizes the window
    // or empties a caption cannot affect the next.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void controlsStandWhereTheWindowDescriptionPutsThem_data();
    void controlsStandWhereTheWindowDescriptionPutsThem();
    void windowHasItsFixedPlaceSizeAndCaption();
    void windowTakesBackItsSizeFromTheDesktop_data();
    void windowTakesBackItsSizeFromTheDesktop();
    void colourAndAlignmentOfTheControls();
    void instructionBreaksIntoThreeLines();
    void captionsAreDrawnInTheirFacesFromTheTop_data();
    void captionsAreDrawnInTheirFacesFromTheTop();
    void windowFollowsScreenDensity();
};

void tst_Form1Layout::controlsStandWhereTheWindowDescriptionPutsThem_data()
{
    // The order of the columns is the order of the << values in each row, and their names and
    // types must match the QFETCH lines of the test.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("face");

    // Places in pixels at 96 dpi: the window description's twips divided by 15.
    const QString sans = QStringLiteral("Liberation Sans"),
                  serif = QStringLiteral("Liberation Serif");
    QTest::newRow("Command2 Начало")
        << "Command2" << QRect(72, 8, 113, 25) << "Начало" << 13 << true << sans;
    QTest::newRow("Command5 Дальше")
        << "Command5" << QRect(432, 424, 105, 25) << "Дальше" << 13 << true << sans;
    QTest::newRow("Command7 Выход")
        << "Command7" << QRect(168, 440, 89, 25) << "Выход" << 13 << true << sans;
    QTest::newRow("Command3 Принять ответ")
        << "Command3" << QRect(424, 384, 121, 25) << "Принять ответ" << 13 << true << sans;
    // The letter is written as an escape because the Cyrillic one looks just like the Latin x. The
    // comparison is by code point, so a Latin letter on the control would fail.
    QTest::newRow("Label1 x") << "Label1" << QRect(392, 352, 33, 25) << "\u0445 =" << 16 << true
                              << sans;
    QTest::newRow("Label2 y") << "Label2" << QRect(488, 352, 33, 25) << "\u0443 =" << 16 << true
                              << sans;
    QTest::newRow("t1") << "t1" << QRect(432, 352, 33, 28) << "" << 16 << true << sans;
    QTest::newRow("t2") << "t2" << QRect(528, 352, 33, 28) << "" << 16 << true << sans;
    QTest::newRow("p1") << "p1" << QRect(72, 48, 289, 289) << "" << 11 << false << sans;
    QTest::newRow("p2") << "p2" << QRect(384, 48, 289, 289) << "" << 11 << false << sans;
    QTest::newRow("Label3 instruction")
        << "Label3" << QRect(96, 352, 241, 65)
        << "Чтобы получить рисунок, правильно укажите координаты выделенной точки" << 16 << true
        << serif;
}

void tst_Form1Layout::controlsStandWhereTheWindowDescriptionPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(QString, face);

    // The search goes by object name and gives null when there is none; the check after it ends
    // the row before the pointer is used.
    auto *w = form->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), pixels);
    QVERIFY(w->isVisible() && w->isEnabled());
    // Stays empty for a control that is none of the three types below, which then matches a row
    // with an empty caption.
    QString shown;
    if (auto *button = qobject_cast<QPushButton *>(w))
        shown = button->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *box = qobject_cast<QLineEdit *>(w))
        shown = box->text();
    QCOMPARE(shown, caption);
    // QFontInfo tells the font really found on the machine, where QFont would only repeat the
    // request. Without the Liberation fonts installed, a substitute shows up in the family check.
    QCOMPARE(QFontInfo(w->font()).pixelSize(), fontPixels);
    QCOMPARE(QFontInfo(w->font()).bold(), bold);
    QCOMPARE(QFontInfo(w->font()).italic(), false);
    QCOMPARE(QFontInfo(w->font()).family(), face);
    // Checks the table itself: the place a row expects must lie wholly inside the window. The
    // lowest control, Command7, ends at 440 + 25 = 465 of 487.
    QVERIFY(QRect(0, 0, 706, 487).contains(pixels));
}

void tst_Form1Layout::windowHasItsFixedPlaceSizeAndCaption()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Сетковид"));
    // The geometry leaves out the window frame, so (19, 61) is the corner of the inner area, not
    // of the title bar.
    QCOMPARE(form->geometry(), QRect(19, 61, 706, 487));
    // Equal minimum and maximum are what fix the size on the widget's side.
    QCOMPARE(form->minimumSize(), QSize(706, 487));
    QCOMPARE(form->maximumSize(), QSize(706, 487));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!form->windowIcon().isNull());
    // value(0) gives an invalid size when the icon has none, so the comparison fails instead of
    // reading past an empty list.
    QCOMPARE(form->windowIcon().availableSizes().value(0), QSize(48, 48));
    // No two controls overlap.
    const QList<QWidget *> controls = form->findChildren<QWidget *>(QString(),
                                                                    Qt::FindDirectChildrenOnly);
    // One for each row of the placement table; a control added to the window needs a row there
    // too. Only direct children count, as a child's own parts would lie on top of it and be
    // measured from another corner.
    QCOMPARE(controls.size(), 11);
    for (QWidget *a : controls)
        for (QWidget *b : controls)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + " overlaps " + b->objectName()));
}

void tst_Form1Layout::windowTakesBackItsSizeFromTheDesktop_data()
{
    // Each row differs from 706 x 487 in a different way: both sides larger, one larger, one
    // smaller, and one of each (626 is 80 less, 547 is 60 more).
    QTest::addColumn<QSize>("given");
    QTest::newRow("wider and taller") << QSize(852, 554);
    QTest::newRow("wider") << QSize(786, 487);
    QTest::newRow("shorter") << QSize(706, 447);
    QTest::newRow("narrower and taller") << QSize(626, 547);
}

void tst_Form1Layout::windowTakesBackItsSizeFromTheDesktop()
{
    // A size set on the native window, past the widget's limits: as a
    // compositor's resize from the frame's edges arrives.
    QFETCH(QSize, given);
    // Null until the widget has a native window, so the form must have been shown first.
    QWindow *native = form->windowHandle();
    QVERIFY(native);
    QList<QSize> sizes;
    ResizeWatch watch(sizes);
    // Installed before the resize, or the passing size could go by unrecorded.
    form->installEventFilter(&watch);
    native->resize(given);
    // The widget takes the size first (the desktop's word is final), then
    // asks for its own again.
    const auto seen = [&sizes] {
        // QTest::toString hands over an array made with new[], which the caller must free; the
        // unique_ptr does so once the text is copied.
        const std::unique_ptr<char[]> text(QTest::toString(sizes));
        return QByteArray(text.get());
    };
    // Looks in the recorded list because the given size may already be gone from the form. It must
    // come before the next check, which would pass at once on the old size if the resize had not
    // yet arrived.
    QTRY_VERIFY2(sizes.contains(given), seen().constData());
    QTRY_COMPARE(form->size(), QSize(706, 487));
    // Widget and native window each hold a size; both must be back, or the desktop would show a
    // frame that does not fit its content.
    QCOMPARE(native->size(), QSize(706, 487));
    QCOMPARE(form->windowState(), Qt::WindowNoState);
}

void tst_Form1Layout::colourAndAlignmentOfTheControls()
{
    // The points below are image pixels, which equal window pixels at a device pixel ratio of 1.
    const QImage shot = form->grab().toImage();
    // Buttons: a flat face; labels: opaque; the instruction in dark blue.
    QCOMPARE(QColor(shot.pixel(78, 12)), QColor(128, 255, 255));   // Начало, inside the bevel
    // Three pixels in and two down from the label's corner at (392, 352), clear of the text, which
    // stands at the right.
    QCOMPARE(QColor(shot.pixel(395, 354)), QColor(192, 255, 255)); // Label1 background
    QCOMPARE(QColor(shot.pixel(98, 354)), QColor(192, 255, 255));  // Label3 background
    QCOMPARE(Label3->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    QCOMPARE(t1->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The mask drops the vertical part of the alignment, which the caption test covers by drawing.
    QCOMPARE(Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(Label3->palette().color(QPalette::WindowText)
            != Label1->palette().color(QPalette::WindowText));
    // In a dialog, a default or auto-default button is pressed by Enter; no button here may claim
    // that key.
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
    }
    // The pale cyan backdrop shows between the controls.
    QCOMPARE(QColor(shot.pixel(370, 200)), QColor(195, 255, 255));
}

void tst_Form1Layout::instructionBreaksIntoThreeLines()
{
    const QFontMetrics metrics(Label3->font());
    // The label's real width decides the line breaks; the height of 1000 is only room enough that
    // it sets no limit.
    const QRect needed = metrics.boundingRect(QRect(0, 0, Label3->width(), 1000),
                                              Qt::TextWordWrap | Qt::AlignHCenter,
                                              Label3->text());
    // The first line adds the font's height and each further one the line spacing. With a height
    // of 18 and a spacing of 19, three lines need 56, and (56 - 18) / 19 + 1 = 3.
    QCOMPARE((needed.height() - metrics.height()) / metrics.lineSpacing() + 1, 3);
    QVERIFY(needed.height() <= Label3->height());
}

// Each caption drawn again by hand in the face the window description gives,
// over the control as it looks without its text: buttons centre it, labels
// start it at their top edge.
void tst_Form1Layout::captionsAreDrawnInTheirFacesFromTheTop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    // Held as int because alignment and text flags are mixed, and drawText takes them as one int.
    QTest::addColumn<int>("alignment");

    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    const int button = Qt::AlignCenter | Qt::TextSingleLine;
    QTest::newRow("Дальше: sans 13 px bold, centred") << "Command5" << sans << 13 << button;
    QTest::newRow("Выход: sans 13 px bold, centred") << "Command7" << sans << 13 << button;
    QTest::newRow("Принять ответ: sans 13 px bold, centred") << "Command3" << sans << 13 << button;
    QTest::newRow("х =: sans 16 px bold, right, from the top")
        << "Label1" << sans << 16 << int(Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap);
    QTest::newRow("у =: sans 16 px bold, right, from the top")
        << "Label2" << sans << 16 << int(Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap);
    QTest::newRow("instruction: serif 16 px bold, three centred lines from the top")
        << "Label3" << serif << 16 << int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

void tst_Form1Layout::captionsAreDrawnInTheirFacesFromTheTop()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(int, alignment);

    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    // Images of different formats never compare equal, so both grabs are brought to the same one,
    // without alpha.
    const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Reading the text as a property serves buttons and labels alike, with no cast.
    const QString caption = control->property("text").toString();
    QVERIFY(!caption.isEmpty());
    // With the text gone, the next grab gives the bare control: its bevel and background, ready
    // for the caption to be drawn on.
    control->setProperty("text", QString());
    QImage expected = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->setProperty("text", caption);
    // Guards the final check: had the control drawn no caption, the two pictures would be the same
    // here.
    QVERIFY(expected != shown);
    {
        // The font is built from the row, not taken from the control, so a wrong font on the
        // control shows as a difference. The block ends the painter before the picture is
        // compared.
        QFont face(family);
        face.setPixelSize(pixelSize);
        face.setBold(true);
        QPainter p(&expected);
        p.setFont(face);
        p.setPen(control->palette().color(control->foregroundRole()));
        p.drawText(QRect(QPoint(0, 0), control->size()), alignment, caption);
    }
    QVERIFY(shown == expected);
}

// Run with QT_SCALE_FACTOR set: the same layout, drawn at the screen's own
// resolution rather than a 96-dpi picture blown up and blurred.
void tst_Form1Layout::windowFollowsScreenDensity()
{
    const qreal ratio = form->devicePixelRatioF();
    if (ratio == 1.0)
        QSKIP("needs a device pixel ratio other than 1 (QT_SCALE_FACTOR)");
    const QImage shot = form->grab().toImage();
    // Rounded to whole device pixels: at a ratio of 1.5 the grab is 1059 x 731, from 1059 x 730.5.
    // The geometry checked next stays in logical pixels at any ratio.
    QCOMPARE(shot.size(), (QSizeF(706, 487) * ratio).toSize());
    QCOMPARE(p2->geometry(), QRect(384, 48, 289, 289));

    // The backdrop's title at device resolution: identical to the picture
    // rendered directly at that resolution.
    QImage title((QSizeF(706, 48) * ratio).toSize(), QImage::Format_RGB32);
    // Set before the painter starts, so that it scales logical coordinates to device pixels by
    // itself.
    title.setDevicePixelRatio(ratio);
    title.fill(QColor(128, 255, 255));
    {
        QPainter p(&title);
        // Rendered at the full backdrop's size although the picture holds only the top 48 rows;
        // the rest is clipped. A smaller target would shrink the title.
        QSvgRenderer(QStringLiteral(":/images/backdrop.svg")).render(&p, QRectF(0, 0, 707, 488));
    }
    // Cuts out the title alone, in device pixels: at 1.5 from (300, 15) to (690, 68).
    const QRect band = QRect(QPoint(200, 10) * ratio, QPoint(460, 45) * ratio);
    QImage drawn = shot.copy(band).convertToFormat(QImage::Format_RGB32);
    drawn.setDevicePixelRatio(1);
    QImage expected = title.copy(band).convertToFormat(QImage::Format_RGB32);
    expected.setDevicePixelRatio(1);
    QCOMPARE(drawn, expected);

    // The caption's point lands where ratio × (533, 4) is.
    startAndAnswerAll();
    // Grabbed anew, as the earlier shot dates from before the answers. At 1.5 the point is (799.5,
    // 6), rounded to (800, 6).
    const QImage done = form->grab().toImage();
    QCOMPARE(QColor(done.pixel((QPointF(533, 4) * ratio).toPoint())), QColor(CaptionBlue));
}

QTEST_MAIN(tst_Form1Layout)
#include "tst_form1_layout.moc"
