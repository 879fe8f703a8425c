// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window's test programs share: a fresh window for each test
// function, shown, its controls found by name, and what a pupil does to it.

#include "fakes.h"
#include "form1.h"
#include "offscreen.h"
#include "windowcontrols.h"

#include <QLineEdit>
#include <QtTest>

namespace setkovid::testing {

inline const QRgb HouseBlue = qRgb(0, 0, 255);
inline const QRgb CaptionBlue = qRgb(0, 0, 192);

// A pupil's click into the box and typing over what it held.
inline void type(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The base of each window test class, whose init() and cleanup() call
// openWindow() and closeWindow().
class Form1Test : public QObject, protected WindowControls
{
public:
    static void initMain() { offscreenWithoutADisplay(); }

protected:
    void openWindow()
    {
        form = new Form1;
        const QStringList missing = findIn(*form);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void closeWindow()
    {
        delete form;
        form = nullptr;
    }

    // Start, then every vertex answered exactly, accepted and left with Next.
    void startAndAnswerAll()
    {
        QTest::mouseClick(Command2, Qt::LeftButton);
        for (const auto &[x, y] : ExactAnswers) {
            type(t1, QString::fromStdString(x));
            type(t2, QString::fromStdString(y));
            QTest::mouseClick(Command3, Qt::LeftButton);
            QTest::mouseClick(Command5, Qt::LeftButton);
            QVERIFY(t1->text().isEmpty() && t2->text().isEmpty());
        }
        QCOMPARE(form->state().PointNumber, Count{12});
    }

    Form1 *form = nullptr;
};

} // namespace setkovid::testing
