// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "identity.h"
#include "lastwords.h"
#include "qtconvert.h"
#include "systemstart.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTranslator>
#include <QtGlobal>
#if QT_CONFIG(thread)
#include <QThreadPool>
#endif

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace setkovid {

namespace {

constexpr std::string_view NoDisplayLine
    = "нужен графический сеанс — не удалось подключиться к дисплею (X11 или Wayland).\n";
constexpr std::string_view NoThreadLine
    = "системе не хватает памяти или ресурсов, чтобы запустить поток, программа остановлена.\n";
constexpr std::string_view DisplayLostLine
    = "связь с дисплеем (X11 или Wayland) прервалась, программа остановлена.\n";
constexpr std::string_view NoPlatformLine
    = "не удалось открыть окно — модуль Qt для работы с дисплеем не запустился:\n";

struct HeldMessage
{
    QtMsgType type;
    const char *category; // Qt's categories live as long as the program
    QString text;
};

// What Qt prints while the application object is made, and whom to give it
// to afterwards.
std::vector<HeldMessage> *held = nullptr;
std::mutex heldLock;
QtMessageHandler passOn = nullptr;

// Qt's word for a helper thread it could not start (address space or the
// number of processes used up). Qt then waits for that thread's work for
// ever, so the program stops here instead.
void stopIfNoThread(const QString &text)
{
    if (text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        exitWithLine(NoThreadLine);
}

// Qt's word for the window's image shared with the X server that it could not
// map for want of address space (ENOMEM, 12). Qt 6.8 then has no image to
// paint into and the window stays empty for ever, so the program stops here.
void stopIfNoMemoryForTheWindow(const QString &text)
{
    if (text.startsWith(QLatin1String("failed to mmap segment from X server (12:")))
        exitForLackOfMemory();
}

// Qt's words, on its way to ending the program, for a display server that
// went away: the X server, or the Wayland compositor.
void stopIfDisplayLost(const QString &text)
{
    if (text.startsWith(QLatin1String("The X11 connection broke"))
        || text.startsWith(QLatin1String("The Wayland connection")))
        exitWithLine(DisplayLostLine);
}

void watchMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    stopIfNoThread(text);
    stopIfNoMemoryForTheWindow(text);
    stopIfDisplayLost(text);
    passOn(type, context, text);
}

void passOnHeld()
{
    qInstallMessageHandler(watchMessage);
    for (const HeldMessage &message : *held)
        passOn(message.type,
               QMessageLogContext(nullptr, 0, nullptr, message.category),
               message.text);
    delete std::exchange(held, nullptr);
}

// Qt's words, on the way to its abort, for a display that is not there: no
// X server at DISPLAY, no Wayland compositor at WAYLAND_DISPLAY.
bool displayMissing(const std::vector<HeldMessage> &messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const HeldMessage &message) {
        return message.text.contains(QLatin1String("connect to display"))
               || message.text.contains(QLatin1String("wl_display"));
    });
}

void holdStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    stopIfNoThread(text);
    stopIfNoMemoryForTheWindow(text);
    stopIfDisplayLost(text);
    const std::lock_guard<std::mutex> lock(heldLock);
    // The platform plugin could not start: for want of a display, one line;
    // otherwise (a plugin that does not load, short of memory) Qt's reasons
    // follow ours.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        if (displayMissing(*held))
            exitWithLine(NoDisplayLine);
        exitWithLine(NoPlatformLine, [] { passOnHeld(); });
    }
    if (type == QtFatalMsg) {
        passOnHeld();
        passOn(type, context, text);
        return;
    }
    held->push_back({type, context.category, text});
}

std::terminate_handler defaultTerminate = nullptr;

void terminateForLackOfMemory()
{
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc &) {
            exitForLackOfMemory();
        } catch (...) {
        }
    }
    defaultTerminate();
}

} // namespace

void prepareStart()
{
    reserveLittleAddressSpace();
    openClosedStandardDescriptors();
    if (noDisplayAnywhere())
        exitWithLine(NoDisplayLine);
    prepareDisplayConnection([] { exitWithLine(DisplayLostLine); });
    prepareFontFolder();
    // Qt's own event loop, not GLib's: GLib aborts the program where its
    // memory runs out (at 150 %, about 140 MB of address space), before
    // anything can say why; nothing in the window needs GLib's loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    defaultTerminate = std::set_terminate(terminateForLackOfMemory);
    held = new std::vector<HeldMessage>;
    passOn = qInstallMessageHandler(holdStartMessage);
}

void setUpApplication(QTranslator &qtTranslation)
{
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        if (held)
            passOnHeld();
    }
    // Qt scales and converts the window's images on a pool of threads, one a
    // core; each thread's stack and the wait for it cost more address space
    // than the pictures gain from a third one. (A Qt without threads, as the
    // browser's, has no pool.)
#if QT_CONFIG(thread)
    QThreadPool::globalInstance()->setMaxThreadCount(2);
#endif
    QApplication::setApplicationName(QStringLiteral("setkovid"));
    QApplication::setApplicationDisplayName(toQString(ProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionText));
    QGuiApplication::setDesktopFileName(toQString(AppId));
    if (qtTranslation.load(QStringLiteral("qtbase_ru"), qtTranslationsFolder()))
        QApplication::installTranslator(&qtTranslation);
    addOwnFaces();
    addImagesFromPage();
}

} // namespace setkovid
