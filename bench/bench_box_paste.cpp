// SPDX-License-Identifier: GPL-3.0-or-later
// How long the real answer box takes when a pupil pastes a long text into it
// through the clipboard (Ctrl+V, the box laid out and painted again), and
// Accept on it, offscreen. Prints the median of several pastes of each
// (`bench_box_paste once`: one of each, for a profiler);
// fails only when the box does not hold the whole text afterwards or Accept
// does not end in the message the whole text calls for.

#include "desk.h"
#include "fakes.h"

#include <QClipboard>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace setkovid;
using namespace setkovid::bench;

namespace {

int Pastes = 7;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

struct Paste
{
    const char *what;
    QString text;
    QString message;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // "once": one paste of each, as a profiler wants it.
    if (argc > 1 && qstrcmp(argv[1], "once") == 0)
        Pastes = 1;
    const QString range = QString::fromUtf8(testing::RangeText.data(),
                                            qsizetype(testing::RangeText.size()));
    const QString number = QString::fromUtf8(testing::NumberText.data(),
                                             qsizetype(testing::NumberText.size()));
    const std::vector<Paste> pastes = {
        {"40,000: zeros and a 9", QString(39999, u'0') + u'9', range},
        {"1 MB: zeros and a 9", QString(1 << 20, u'0') + u'9', range},
        {"1 MB: digits and a letter", QString(1 << 20, u'7') + u'x', number},
        {"1 MB: no-break spaces, a 9", QString(1 << 20, QChar(0x00A0)) + u'9', range},
    };
    std::printf("Pasted into the real box (Ctrl+V and a repaint), then Accept; median of %d:\n",
                Pastes);
    bool allRight = true;
    for (const Paste &paste : pastes) {
        std::vector<double> pasteTimes, acceptTimes;
        bool right = true;
        for (int i = 0; i < Pastes && right; ++i) {
            Desk desk;
            QTest::mouseClick(desk.controls.Command2, Qt::LeftButton);
            desk.controls.t2->setText(QStringLiteral("1"));
            QGuiApplication::clipboard()->setText(paste.text);
            desk.controls.t1->setFocus();
            settle();

            auto begin = Clock::now();
            QTest::keyClick(desk.controls.t1, Qt::Key_V, Qt::ControlModifier);
            desk.controls.t1->repaint();
            pasteTimes.push_back(millisecondsSince(begin));
            right = desk.controls.t1->text().size() == paste.text.size();

            QString shown;
            QTimer closer;
            closer.setInterval(1);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    shown = box->text();
                    box->done(QMessageBox::Ok);
                }
            });
            closer.start();
            begin = Clock::now();
            QTest::mouseClick(desk.controls.Command3, Qt::LeftButton);
            acceptTimes.push_back(millisecondsSince(begin));
            right = right && shown == paste.message;
        }
        if (right)
            std::printf("  %-28s paste %8.2f ms   Accept (with its message) %8.2f ms\n",
                        paste.what,
                        median(pasteTimes),
                        median(acceptTimes));
        else
            std::printf("  %-28s the box did not keep it whole, or the message was wrong\n",
                        paste.what);
        allRight = allRight && right;
    }
    return allRight ? 0 : 1;
}
