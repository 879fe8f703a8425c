// SPDX-License-Identifier: GPL-3.0-or-later

// What the program tells an X server beneath Qt. The size hints a window
// manager reads: a window of one size carries no resize step, whatever Qt
// wrote, or window managers round its size to a step or show it full screen;
// every other window keeps Qt's hints; and the program's writer of the hints
// is the one Qt's platform plugin will call. A display named with a host is
// reached over the network, where no memory is shared with the server (a
// forwarder that cannot pass the shared memory's descriptor would leave the
// window black).

#include "systemstart.h"
#include "x11sizehints.h"

#include <QtTest>

#include <cstring>

using namespace setkovid;

namespace {

constexpr std::uint32_t Min = XCB_ICCCM_SIZE_HINT_P_MIN_SIZE;
constexpr std::uint32_t Max = XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
constexpr std::uint32_t Step = XCB_ICCCM_SIZE_HINT_P_RESIZE_INC;
constexpr std::uint32_t Base = XCB_ICCCM_SIZE_HINT_BASE_SIZE;
constexpr std::uint32_t Place = XCB_ICCCM_SIZE_HINT_US_POSITION | XCB_ICCCM_SIZE_HINT_US_SIZE
                                | XCB_ICCCM_SIZE_HINT_P_WIN_GRAVITY;

// Hints as Qt writes them: a place and size, least and greatest sizes, and,
// at a density other than 1, a step and a base size.
xcb_size_hints_t qtHints(std::uint32_t flags, QSize least, QSize greatest, int step, int base)
{
    xcb_size_hints_t hints;
    std::memset(&hints, 0, sizeof hints);
    hints.flags = flags;
    hints.x = 29;
    hints.y = 92;
    hints.width = 1059;
    hints.height = 731;
    hints.min_width = least.width();
    hints.min_height = least.height();
    hints.max_width = greatest.width();
    hints.max_height = greatest.height();
    hints.width_inc = hints.height_inc = step;
    hints.base_width = hints.base_height = base;
    hints.win_gravity = XCB_GRAVITY_STATIC;
    return hints;
}

} // namespace

Q_DECLARE_METATYPE(xcb_size_hints_t)

class TestX11 : public QObject
{
    Q_OBJECT
private slots:
    void oneSizeHasNoStep_data();
    void oneSizeHasNoStep();
    void qtWritesThroughTheProgram();
    void displayOverNetwork_data();
    void displayOverNetwork();
};

void TestX11::oneSizeHasNoStep_data()
{
    QTest::addColumn<xcb_size_hints_t>("given");
    QTest::addColumn<xcb_size_hints_t>("kept");
    const QSize one(1059, 731);
    const QSize other(1412, 974);
    QTest::newRow("one size at 150 %: step and base size gone")
        << qtHints(Place | Min | Max | Step | Base, one, one, 2, -2)
        << qtHints(Place | Min | Max, one, one, 0, 0);
    QTest::newRow("one size at 200 %: step and base size gone")
        << qtHints(Place | Min | Max | Step | Base, other, other, 2, -2)
        << qtHints(Place | Min | Max, other, other, 0, 0);
    QTest::newRow("one size at 100 %: nothing to change")
        << qtHints(Place | Min | Max, one, one, 0, 0) << qtHints(Place | Min | Max, one, one, 0, 0);
    QTest::newRow("a resizable window keeps its step")
        << qtHints(Place | Min | Max | Step | Base, one, other, 2, -2)
        << qtHints(Place | Min | Max | Step | Base, one, other, 2, -2);
    QTest::newRow("the same width, another height: resizable")
        << qtHints(Place | Min | Max | Step | Base, one, QSize(1059, 974), 2, -2)
        << qtHints(Place | Min | Max | Step | Base, one, QSize(1059, 974), 2, -2);
    QTest::newRow("a least size alone keeps the step")
        << qtHints(Place | Min | Step | Base, one, one, 2, -2)
        << qtHints(Place | Min | Step | Base, one, one, 2, -2);
    QTest::newRow("a greatest size alone keeps the step")
        << qtHints(Place | Max | Step | Base, one, one, 2, -2)
        << qtHints(Place | Max | Step | Base, one, one, 2, -2);
}

void TestX11::oneSizeHasNoStep()
{
    QFETCH(xcb_size_hints_t, given);
    QFETCH(xcb_size_hints_t, kept);
    const xcb_size_hints_t got = withoutSizeSteps(given);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&got), sizeof got).toHex(' '),
             QByteArray(reinterpret_cast<const char *>(&kept), sizeof kept).toHex(' '));
}

// A link that lost the export would leave Qt calling the library's own
// writer, and the window manager would see the steps again.
void TestX11::qtWritesThroughTheProgram()
{
    QVERIFY(sizeHintsPassThroughProgram());
}

void TestX11::displayOverNetwork_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("overNetwork");
    QTest::newRow("this machine's first display") << QByteArray(":0") << false;
    QTest::newRow("a screen of this machine's display") << QByteArray(":1.0") << false;
    QTest::newRow("this machine's, by its Unix socket") << QByteArray("unix:0") << false;
    QTest::newRow("a socket's path") << QByteArray("/tmp/.X11-unix/X0") << false;
    QTest::newRow("a path with a colon in it") << QByteArray("/private/tmp/org.x:0") << false;
    QTest::newRow("no display at all") << QByteArray() << false;
    QTest::newRow("ssh -X") << QByteArray("localhost:10.0") << true;
    QTest::newRow("a terminal server by name") << QByteArray("server.school:0") << true;
    QTest::newRow("a thin client's forwarder on loopback") << QByteArray("127.0.0.1:5") << true;
    QTest::newRow("an IPv6 host") << QByteArray("::1:0") << true;
}

void TestX11::displayOverNetwork()
{
    QFETCH(QByteArray, display);
    QFETCH(bool, overNetwork);
    QCOMPARE(setkovid::displayOverNetwork(display), overNetwork);
}

QTEST_APPLESS_MAIN(TestX11)
#include "tst_x11.moc"
