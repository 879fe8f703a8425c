// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "systemstart.h"
#include "x11connection.h"

#include "lastwords.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QWidget>

namespace setkovid {

namespace {

constexpr rlim_t LeastAddressSpace = rlim_t(LeastAddressSpaceMB) << 20;

// A helper thread's stack: Qt's event reader, its session bus and its image
// scaling need little; Windows gives every thread 1 MB.
constexpr std::size_t HelperThreadStack = std::size_t(1) << 20;

} // namespace

void reserveLittleAddressSpace()
{
#ifdef __GLIBC__
    // glibc gives a thread that allocates a pool of its own, 64 MB of address
    // space each, up to eight a core; the program's helper threads allocate
    // little, and share the main thread's.
    ::mallopt(M_ARENA_MAX, 1);
    // A thread's stack is by default as large as the main one may grow (8 MB).
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        ::pthread_attr_setstacksize(&attributes, HelperThreadStack);
        ::pthread_setattr_default_np(&attributes);
        ::pthread_attr_destroy(&attributes);
    }
#endif
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && limit.rlim_cur < LeastAddressSpace)
        exitForLackOfMemory();
}

void openClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: fd itself, as the ones below it are open.
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null != -1 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// Nowhere to open a window: no X display, no Wayland compositor where the
// program has Qt's Wayland platform, and a platform that needs one (xcb or
// Wayland, which Qt picks when none is named). Told before Qt tries, since Wayland's library then prints its own
// complaint past Qt.
bool noDisplayAnywhere()
{
    for (const QByteArray &name : qgetenv("QT_QPA_PLATFORM").split(';'))
        if (!name.isEmpty() && name != "xcb" && !name.startsWith("wayland"))
            return false;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    if (!SETKOVID_WAYLAND)
        return true;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // Wayland's default socket, for a session that does not name its own.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() || ::access((runtime + "/wayland-0").constData(), F_OK) != 0;
}

void prepareDisplayConnection(void (*lost)())
{
    // Xlib, through which Qt opens an X display, has its own words for a
    // server that goes away meanwhile.
    whenX11ConnectionLost(lost);
    if (displayOverNetwork(qgetenv("DISPLAY")) && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        // No memory is shared with a server on another machine. Qt asks for
        // shared memory all the same, and where a forwarder (ssh -X, a thin
        // client's) passes the connection's bytes on but not the descriptor
        // of the memory the server made, Qt waits for it for ever and the
        // window stays black. Qt then sends the pixels in its requests.
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
}

void prepareFontFolder()
{
    // The carried faces are added from the resources; the images' folder
    // there holds no file Qt takes for a face.
    if (!SETKOVID_SYSTEM_FACES && !qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", ":/images");
}

bool displayOverNetwork(const QByteArray &display)
{
    // host:display[.screen], where a host is named; ":0", "unix:0" and a
    // socket's path are this machine's own.
    const int colon = display.lastIndexOf(':');
    if (colon <= 0 || display.contains('/'))
        return false;
    return display.left(colon) != "unix";
}

// The baked images are among the program's resources.
void addImagesFromPage() {}

// As the desktop's fontconfig says. A program that carries its faces reads
// no fontconfig, and Qt's FreeType would hint them fully: in height alone
// they are drawn as Debian's fontconfig has them drawn.
QFont::HintingPreference standInFacesHinting()
{
    return SETKOVID_SYSTEM_FACES ? QFont::PreferDefaultHinting : QFont::PreferVerticalHinting;
}

void preferX11()
{
    if (SETKOVID_WAYLAND) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        return;
    }
    // X11 alone: under Wayland the window opens through XWayland, whatever
    // the session names for its Qt programs.
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty() || named.contains("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void showWindow(QWidget &window)
{
    window.show();
}

} // namespace setkovid
