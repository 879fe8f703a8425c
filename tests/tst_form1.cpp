// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a pupil meets it, headless: its controls where the
// window description puts them, the keyboard, the messages, and a whole
// exercise typed and clicked through the real widgets.

#include "answerbox.h"
#include "coordinatepicture.h"
#include "facebutton.h"
#include "fakes.h"
#include "form1.h"
#include "layout.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace setkovid;

namespace {

struct SeenMessage
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    int shown = 0;
};

// Runs an action that may open modal message boxes, and closes each with OK.
SeenMessage closingMessages(const std::function<void()> &action)
{
    SeenMessage seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        ++seen.shown;
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
    action();
    return seen;
}

void type(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QSet<QPoint> pixelsOf(const QImage &image, QRgb colour)
{
    QSet<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found.insert(QPoint(x, y));
    return found;
}

const QRgb HouseBlue = qRgb(0, 0, 255);
const QRgb CaptionBlue = qRgb(0, 0, 192);

} // namespace

// Notes every size its widget is given.
class ResizeWatch : public QObject
{
public:
    explicit ResizeWatch(QList<QSize> &sizes)
        : m_sizes(sizes)
    {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_sizes << static_cast<QResizeEvent *>(event)->size();
        return false;
    }

private:
    QList<QSize> &m_sizes;
};

class tst_Form1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsStandWhereTheWindowDescriptionPutsThem_data();
    void controlsStandWhereTheWindowDescriptionPutsThem();
    void windowHasItsFixedPlaceSizeAndCaption();
    void windowTakesBackItsSizeFromTheDesktop_data();
    void windowTakesBackItsSizeFromTheDesktop();
    void colourAndAlignmentOfTheControls();
    void instructionBreaksIntoThreeLines();
    void tabVisitsTheControlsInOrder();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void keysInABoxPressNothing_data();
    void keysInABoxPressNothing();
    void picturesTakeTheFocusByTabOnlyAndShowItOnTheFrame();
    void boxesKeepAPasteWhole();
    void messagesTellWhatIsWrong_data();
    void messagesTellWhatIsWrong();
    void wholeExerciseRebuildsTheHouse();
    void captionIsWrittenOnceAndStays();
    void captionIsBoldItalic16PxLettersOnly_data();
    void captionIsBoldItalic16PxLettersOnly();
    void backdropTitleFillsItsBandCentred();
    void backdropDecorationsTouchTheirCorners_data();
    void backdropDecorationsTouchTheirCorners();
    void windowColourNeverShowsOutsideTheControls();
    void captionsAreDrawnInTheirFacesFromTheTop_data();
    void captionsAreDrawnInTheirFacesFromTheTop();
    void exitHidesTheWindow_data();
    void exitHidesTheWindow();
    void screenReaderHearsNamesAndWhatIsMarked();
    void windowFollowsScreenDensity();

private:
    void startWithAnAnswerTyped();
    void startAndAnswerAll();
    Form1 *form = nullptr;
    // The window's controls, found by their names.
    FaceButton *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr, *Command7 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    AnswerBox *t1 = nullptr, *t2 = nullptr;
    CoordinatePicture *p1 = nullptr, *p2 = nullptr;
};

void tst_Form1::init()
{
    form = new Form1;
    const auto find = [this](auto *&control, const char *name) {
        control = form->findChild<std::remove_reference_t<decltype(control)>>(QLatin1String(name));
        QVERIFY2(control, name);
    };
    find(Command2, "Command2");
    find(Command3, "Command3");
    find(Command5, "Command5");
    find(Command7, "Command7");
    find(Label1, "Label1");
    find(Label2, "Label2");
    find(Label3, "Label3");
    find(t1, "t1");
    find(t2, "t2");
    find(p1, "p1");
    find(p2, "p2");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void tst_Form1::cleanup()
{
    delete form;
    form = nullptr;
}

void tst_Form1::controlsStandWhereTheWindowDescriptionPutsThem_data()
{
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

void tst_Form1::controlsStandWhereTheWindowDescriptionPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(QString, face);

    auto *w = form->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), pixels);
    QVERIFY(w->isVisible() && w->isEnabled());
    QString shown;
    if (auto *button = qobject_cast<QPushButton *>(w))
        shown = button->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *box = qobject_cast<QLineEdit *>(w))
        shown = box->text();
    QCOMPARE(shown, caption);
    QCOMPARE(QFontInfo(w->font()).pixelSize(), fontPixels);
    QCOMPARE(QFontInfo(w->font()).bold(), bold);
    QCOMPARE(QFontInfo(w->font()).italic(), false);
    QCOMPARE(QFontInfo(w->font()).family(), face);
    QVERIFY(QRect(0, 0, 706, 487).contains(pixels));
}

void tst_Form1::windowHasItsFixedPlaceSizeAndCaption()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Сетковид"));
    QCOMPARE(form->geometry(), QRect(19, 61, 706, 487));
    QCOMPARE(form->minimumSize(), QSize(706, 487));
    QCOMPARE(form->maximumSize(), QSize(706, 487));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(form->windowIcon().availableSizes().value(0), QSize(48, 48));
    // No two controls overlap.
    const QList<QWidget *> controls = form->findChildren<QWidget *>(QString(),
                                                                    Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 11);
    for (QWidget *a : controls)
        for (QWidget *b : controls)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + " overlaps " + b->objectName()));
}

void tst_Form1::windowTakesBackItsSizeFromTheDesktop_data()
{
    QTest::addColumn<QSize>("given");
    QTest::newRow("wider and taller") << QSize(852, 554);
    QTest::newRow("wider") << QSize(786, 487);
    QTest::newRow("shorter") << QSize(706, 447);
    QTest::newRow("narrower and taller") << QSize(626, 547);
}

void tst_Form1::windowTakesBackItsSizeFromTheDesktop()
{
    // A size set on the native window, past the widget's limits: as a
    // compositor's resize from the frame's edges arrives.
    QFETCH(QSize, given);
    QWindow *native = form->windowHandle();
    QVERIFY(native);
    QList<QSize> sizes;
    ResizeWatch watch(sizes);
    form->installEventFilter(&watch);
    native->resize(given);
    // The widget takes the size first (the desktop's word is final), then
    // asks for its own again.
    const auto seen = [&sizes] {
        const std::unique_ptr<char[]> text(QTest::toString(sizes));
        return QByteArray(text.get());
    };
    QTRY_VERIFY2(sizes.contains(given), seen().constData());
    QTRY_COMPARE(form->size(), QSize(706, 487));
    QCOMPARE(native->size(), QSize(706, 487));
    QCOMPARE(form->windowState(), Qt::WindowNoState);
}

void tst_Form1::colourAndAlignmentOfTheControls()
{
    const QImage shot = form->grab().toImage();
    // Buttons: a flat face; labels: opaque; the instruction in dark blue.
    QCOMPARE(QColor(shot.pixel(78, 12)), QColor(128, 255, 255));   // Начало, inside the bevel
    QCOMPARE(QColor(shot.pixel(395, 354)), QColor(192, 255, 255)); // Label1 background
    QCOMPARE(QColor(shot.pixel(98, 354)), QColor(192, 255, 255));  // Label3 background
    QCOMPARE(Label3->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    QCOMPARE(t1->palette().color(QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(Label3->palette().color(QPalette::WindowText)
            != Label1->palette().color(QPalette::WindowText));
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
    }
    // The pale cyan backdrop shows between the controls.
    QCOMPARE(QColor(shot.pixel(370, 200)), QColor(195, 255, 255));
}

void tst_Form1::instructionBreaksIntoThreeLines()
{
    const QFontMetrics metrics(Label3->font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, Label3->width(), 1000),
                                              Qt::TextWordWrap | Qt::AlignHCenter,
                                              Label3->text());
    QCOMPARE((needed.height() - metrics.height()) / metrics.lineSpacing() + 1, 3);
    QVERIFY(needed.height() <= Label3->height());
}

void tst_Form1::tabVisitsTheControlsInOrder()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), Command2);
    const QStringList forward
        = {"Command5", "Command7", "Command3", "t1", "t2", "p1", "p2", "Command2"};
    for (const QString &name : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    const QStringList backward = {"p2", "p1", "t2"};
    for (const QString &name : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // A clicked box or button takes the focus; no handler moves it.
    QTest::mouseClick(t1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), t1);
    QTest::mouseClick(Command2, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Command2);
}

// The keys of a pupil who does not use the mouse: Return, the keypad's Enter
// and Space on the focused button each press it once, after Start with two
// valid answers typed. «Выход» is pressed by these keys in exitHidesTheWindow.
void tst_Form1::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pointNumber");
    QTest::addColumn<int>("acceptCount");
    QTest::addColumn<QString>("boxX");

    struct Effect
    {
        const char *button;
        int pointNumber, acceptCount;
        const char *boxX;
    };
    const Effect effects[] = {
        {"Command2", 1, 0, "-7"}, // started already: nothing happens
        {"Command3", 1, 1, "-7"}, // the answer is taken
        {"Command5", 2, 0, ""},   // on to the second vertex, the boxes emptied
    };
    struct Key
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const Effect &e : effects)
        for (const Key &k : keys)
            QTest::addRow("%s %s", e.button, k.name) << e.button << int(k.key) << int(k.modifiers)
                                                     << e.pointNumber << e.acceptCount << e.boxX;
}

void tst_Form1::keysPressTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, pointNumber);
    QFETCH(int, acceptCount);
    QFETCH(QString, boxX);

    startWithAnAnswerTyped();
    form->findChild<QWidget *>(button)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->state().PointNumber, Count{std::int16_t(pointNumber)});
    QCOMPARE(form->state().AcceptCount, Count{std::int16_t(acceptCount)});
    QCOMPARE(form->state().AnswerX[1],
             acceptCount ? std::optional<std::string>("-7") : std::nullopt);
    QCOMPARE(t1->text(), boxX);
    QCOMPARE(t2->text().isEmpty(), boxX.isEmpty());
}

// Enter typed in a box, and Esc, press no button and change no text.
void tst_Form1::keysInABoxPressNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char *box : {"t1", "t2"}) {
        QTest::addRow("%s Return", box) << box << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("%s keypad Enter", box)
            << box << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::addRow("%s Escape", box) << box << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
}

void tst_Form1::keysInABoxPressNothing()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    startWithAnAnswerTyped();
    auto *focused = form->findChild<AnswerBox *>(box);
    QTest::mouseClick(focused, Qt::LeftButton);
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->state().PointNumber, Count{1});
    QCOMPARE(form->state().AcceptCount, Count{0});
    QCOMPARE(t1->text(), QStringLiteral("-7"));
    QCOMPARE(t2->text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(form->isVisible());
}

// A click on a grid between two typed characters must not take the keys
// from the box; Tab reaches the picture, and then its frame shows it while
// the drawing inside stays as it was.
void tst_Form1::picturesTakeTheFocusByTabOnlyAndShowItOnTheFrame()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(Command2, Qt::LeftButton);
    QTest::mouseClick(t1, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::mouseClick(p1, Qt::LeftButton, {}, QPoint(100, 120));
    QTest::mouseClick(p2, Qt::LeftButton, {}, QPoint(200, 60));
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QCOMPARE(QApplication::focusWidget(), t1);
    QCOMPARE(t1->text(), QStringLiteral("12"));

    const QImage without = p1->grab().toImage();
    t2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p1);
    const QImage with = p1->grab().toImage();
    const int frame = CoordinatePicture::FrameWidth;
    const QRect inner = QRect(QPoint(0, 0), with.size()).adjusted(frame, frame, -frame, -frame);
    QCOMPARE(with.copy(inner), without.copy(inner));
    const QColor mark = p1->palette().color(QPalette::Highlight);
    int marked = 0, frameSize = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (inner.contains(x, y))
                continue;
            ++frameSize;
            marked += QColor(with.pixel(x, y)) == mark && QColor(without.pixel(x, y)) != mark;
        }
    QCOMPARE(marked, frameSize);

    QTest::keyClick(p1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p2);
    QCOMPARE(p1->grab().toImage(), without);
}

// A paste far past QLineEdit's usual 32,767 characters stays whole, and the
// whole text is what Accept reads: 39,999 zeros and a 9 are 9, off the grid.
void tst_Form1::boxesKeepAPasteWhole()
{
    QTest::mouseClick(Command2, Qt::LeftButton);
    const QString nine = QString(39999, u'0') + u'9';
    QGuiApplication::clipboard()->setText(nine);
    QTest::mouseClick(t1, Qt::LeftButton);
    QTest::keyClick(t1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(t1->text().size(), 40000);
    type(t2, "1");
    const SeenMessage seen = closingMessages([&] { QTest::mouseClick(Command3, Qt::LeftButton); });
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.text, QStringLiteral("Модули координат не должны быть больше 8."));
    QCOMPARE(form->state().AcceptCount, Count{0});
}

void tst_Form1::messagesTellWhatIsWrong_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("viaNext");
    QTest::addColumn<QString>("message");
    const QString range = QStringLiteral("Модули координат не должны быть больше 8.");
    const QString number = QStringLiteral("Координаты должны быть числами.");
    QTest::newRow("accept x out of range") << "9"
                                           << "0" << false << range;
    QTest::newRow("accept both out of range, one box") << "-9"
                                                       << "9" << false << range;
    QTest::newRow("next y out of range") << "0"
                                         << "8,5" << true << range;
    QTest::newRow("accept letters") << "abc"
                                    << "1" << false << number;
    QTest::newRow("next two numbers in a box") << "1 2"
                                               << "1" << true << number;
}

void tst_Form1::messagesTellWhatIsWrong()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, viaNext);
    QFETCH(QString, message);

    QTest::mouseClick(Command2, Qt::LeftButton);
    const QImage before = p1->grab().toImage();
    type(t1, x);
    type(t2, y);
    const SeenMessage seen = closingMessages(
        [&] { QTest::mouseClick(viaNext ? Command5 : Command3, Qt::LeftButton); });
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.title, QStringLiteral("Сетковид"));
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, 1);
    // Nothing changed: the state, the boxes and the mark under the box.
    QCOMPARE(form->state().PointNumber, Count{1});
    QCOMPARE(form->state().AcceptCount, Count{0});
    QCOMPARE(t1->text(), x);
    QCOMPARE(t2->text(), y);
    QCOMPARE(p1->grab().toImage(), before);
}

// The window active, Start pressed, and (−7, 1) typed but not yet accepted.
void tst_Form1::startWithAnAnswerTyped()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(Command2, Qt::LeftButton);
    type(t1, "-7");
    type(t2, "1");
}

void tst_Form1::startAndAnswerAll()
{
    QTest::mouseClick(Command2, Qt::LeftButton);
    for (const auto &[x, y] : testing::ExactAnswers) {
        type(t1, QString::fromStdString(x));
        type(t2, QString::fromStdString(y));
        QTest::mouseClick(Command3, Qt::LeftButton);
        QTest::mouseClick(Command5, Qt::LeftButton);
        QVERIFY(t1->text().isEmpty() && t2->text().isEmpty());
    }
    QCOMPARE(form->state().PointNumber, Count{12});
}

void tst_Form1::wholeExerciseRebuildsTheHouse()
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
    QSet<QPoint> expected = pixelsOf(house, HouseBlue);
    QSet<QPoint> drawn = pixelsOf(answer, HouseBlue);
    QVERIFY(expected.size() > 1000);
    const auto nearDotOf = [](QPoint p) {
        // Frame 2 px + mapped centres of (0, −6) and (5, 1).
        for (QPoint centre : {QPoint(2 + 143, 2 + 249), QPoint(2 + 232, 2 + 125)})
            if (qAbs(p.x() - centre.x()) <= 4 && qAbs(p.y() - centre.y()) <= 4)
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

void tst_Form1::captionIsWrittenOnceAndStays()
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
void tst_Form1::captionIsBoldItalic16PxLettersOnly_data()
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

void tst_Form1::captionIsBoldItalic16PxLettersOnly()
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
void tst_Form1::backdropTitleFillsItsBandCentred()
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

void tst_Form1::backdropDecorationsTouchTheirCorners_data()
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

void tst_Form1::backdropDecorationsTouchTheirCorners()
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
void tst_Form1::windowColourNeverShowsOutsideTheControls()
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

// Each caption drawn again by hand in the face the window description gives,
// over the control as it looks without its text: buttons centre it, labels
// start it at their top edge.
void tst_Form1::captionsAreDrawnInTheirFacesFromTheTop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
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

void tst_Form1::captionsAreDrawnInTheirFacesFromTheTop()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(int, alignment);

    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString caption = control->property("text").toString();
    QVERIFY(!caption.isEmpty());
    control->setProperty("text", QString());
    QImage expected = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->setProperty("text", caption);
    QVERIFY(expected != shown);
    {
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

// Exit asks the application to leave its event loop, and no message box
// opens after that in this process: these rows stay after the tests that
// open one.
void tst_Form1::exitHidesTheWindow_data()
{
    QTest::addColumn<int>("key"); // 0: a click
    QTest::addColumn<int>("modifiers");
    QTest::newRow("click") << 0 << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void tst_Form1::exitHidesTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    if (key == 0) {
        QTest::mouseClick(Command7, Qt::LeftButton);
    } else {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        Command7->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QVERIFY(!form->isVisible());
}

void tst_Form1::screenReaderHearsNamesAndWhatIsMarked()
{
    const QList<QPair<QWidget *, QString>> names = {
        {Command2, "Начало"},
        {Command3, "Принять ответ"},
        {Command5, "Дальше"},
        {Command7, "Выход"},
        {t1, "Координата x"},
        {t2, "Координата y"},
        {p1, "Образец"},
        {p2, "Ответ"},
        {Label3, "Чтобы получить рисунок, правильно укажите координаты выделенной точки"},
    };
    for (const auto &[widget, name] : names) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
    }
    const auto role = [](QObject *o) { return QAccessible::queryAccessibleInterface(o)->role(); };
    QCOMPARE(role(form), QAccessible::Window);
    QCOMPARE(role(Command3), QAccessible::Button);
    QCOMPARE(role(t1), QAccessible::EditableText);
    QCOMPARE(role(p1), QAccessible::Graphic);
    QCOMPARE(role(p2), QAccessible::Graphic);
    QCOMPARE(QAccessible::queryAccessibleInterface(form)->text(QAccessible::Name),
             QStringLiteral("Сетковид"));
    QVERIFY(!QAccessible::queryAccessibleInterface(form)->text(QAccessible::Description).isEmpty());
    // Each box is labelled by the label before it.
    for (const auto &[box, label] : {std::pair{t1, Label1}, std::pair{t2, Label2}}) {
        const auto labels = QAccessible::queryAccessibleInterface(box)->relations(
            QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), label);
    }

    const auto description = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    QCOMPARE(description(p1), QStringLiteral("Дом на координатной сетке. Нажмите «Начало»."));
    QTest::mouseClick(Command2, Qt::LeftButton);
    QCOMPARE(description(p1), QStringLiteral("Отмечена точка 1 из 11."));
    type(t1, "-7");
    type(t2, "1");
    QTest::mouseClick(Command3, Qt::LeftButton);
    QCOMPARE(description(p2), QStringLiteral("Отмечено ответов: 1."));
    QTest::mouseClick(Command5, Qt::LeftButton);
    QCOMPARE(description(p1), QStringLiteral("Отмечена точка 2 из 11."));
}

// Run with QT_SCALE_FACTOR set: the same layout, drawn at the screen's own
// resolution rather than a 96-dpi picture blown up and blurred.
void tst_Form1::windowFollowsScreenDensity()
{
    const qreal ratio = form->devicePixelRatioF();
    if (ratio == 1.0)
        QSKIP("needs a device pixel ratio other than 1 (QT_SCALE_FACTOR)");
    const QImage shot = form->grab().toImage();
    QCOMPARE(shot.size(), (QSizeF(706, 487) * ratio).toSize());
    QCOMPARE(p2->geometry(), QRect(384, 48, 289, 289));

    // The backdrop's title at device resolution: identical to the picture
    // rendered directly at that resolution.
    QImage title((QSizeF(706, 48) * ratio).toSize(), QImage::Format_RGB32);
    title.setDevicePixelRatio(ratio);
    title.fill(QColor(128, 255, 255));
    {
        QPainter p(&title);
        QSvgRenderer(QStringLiteral(":/images/backdrop.svg")).render(&p, QRectF(0, 0, 707, 488));
    }
    const QRect band = QRect(QPoint(200, 10) * ratio, QPoint(460, 45) * ratio);
    QImage drawn = shot.copy(band).convertToFormat(QImage::Format_RGB32);
    drawn.setDevicePixelRatio(1);
    QImage expected = title.copy(band).convertToFormat(QImage::Format_RGB32);
    expected.setDevicePixelRatio(1);
    QCOMPARE(drawn, expected);

    // The caption's point lands where ratio × (533, 4) is.
    startAndAnswerAll();
    const QImage done = form->grab().toImage();
    QCOMPARE(QColor(done.pixel((QPointF(533, 4) * ratio).toPoint())), QColor(CaptionBlue));
}

QTEST_MAIN(tst_Form1)
#include "tst_form1.moc"
