// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven from the keyboard and read by a screen reader,
// headless: the tab order, the keys that press a button and those that press
// nothing, the focus on the pictures, and the way out.

#include "form1test.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

using namespace setkovid;
using namespace setkovid::testing;

class tst_Form1Keys : public Form1Test
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void tabVisitsTheControlsInOrder();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void keysInABoxPressNothing_data();
    void keysInABoxPressNothing();
    void picturesTakeTheFocusByTabOnlyAndShowItOnTheFrame();
    void screenReaderHearsNamesAndWhatIsMarked();
    void exitHidesTheWindow_data();
    void exitHidesTheWindow();

private:
    void startWithAnAnswerTyped();
};

void tst_Form1Keys::tabVisitsTheControlsInOrder()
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
void tst_Form1Keys::keysPressTheFocusedButton_data()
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

void tst_Form1Keys::keysPressTheFocusedButton()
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
void tst_Form1Keys::keysInABoxPressNothing_data()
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

void tst_Form1Keys::keysInABoxPressNothing()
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
void tst_Form1Keys::picturesTakeTheFocusByTabOnlyAndShowItOnTheFrame()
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

void tst_Form1Keys::screenReaderHearsNamesAndWhatIsMarked()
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

// Exit asks the application to leave its event loop, and no message box
// opens after that in this process: these rows stay after the tests that
// open one.
void tst_Form1Keys::exitHidesTheWindow_data()
{
    QTest::addColumn<int>("key"); // 0: a click
    QTest::addColumn<int>("modifiers");
    QTest::newRow("click") << 0 << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void tst_Form1Keys::exitHidesTheWindow()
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

// The window active, Start pressed, and (−7, 1) typed but not yet accepted.
void tst_Form1Keys::startWithAnAnswerTyped()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(Command2, Qt::LeftButton);
    type(t1, "-7");
    type(t2, "1");
}

QTEST_MAIN(tst_Form1Keys)
#include "tst_form1_keys.moc"
