// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's messages, headless: what a wrong answer or a paste far
// too long makes the window say, and that it changes nothing.

#include "form1test.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace setkovid;
using namespace setkovid::testing;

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

QString shown(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

class tst_Form1Messages : public Form1Test
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void boxesKeepAPasteWhole();
    void messagesTellWhatIsWrong_data();
    void messagesTellWhatIsWrong();
};

// A paste far past QLineEdit's usual 32,767 characters stays whole, and the
// whole text is what Accept reads: 39,999 zeros and a 9 are 9, off the grid.
void tst_Form1Messages::boxesKeepAPasteWhole()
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
    QCOMPARE(seen.text, shown(RangeText));
    QCOMPARE(form->state().AcceptCount, Count{0});
}

void tst_Form1Messages::messagesTellWhatIsWrong_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("viaNext");
    QTest::addColumn<QString>("message");
    QTest::newRow("accept x out of range") << "9"
                                           << "0" << false << shown(RangeText);
    QTest::newRow("accept both out of range, one box") << "-9"
                                                       << "9" << false << shown(RangeText);
    QTest::newRow("next y out of range") << "0"
                                         << "8,5" << true << shown(RangeText);
    QTest::newRow("accept letters") << "abc"
                                    << "1" << false << shown(NumberText);
    QTest::newRow("next two numbers in a box") << "1 2"
                                               << "1" << true << shown(NumberText);
}

void tst_Form1Messages::messagesTellWhatIsWrong()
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

QTEST_MAIN(tst_Form1Messages)
#include "tst_form1_messages.moc"
