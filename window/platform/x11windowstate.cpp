// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11windowstate.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace setkovid {

namespace {

xcb_connection_t *x11Connection()
{
    // The offscreen platform answers for X11 too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's answer. The 0 has the server make an atom it does not hold yet; a failed
// request gives XCB_ATOM_NONE, which is 0.
xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

constexpr std::uint32_t StateRemove = 0; // _NET_WM_STATE's action

} // namespace

X11WindowState::X11WindowState(QWidget &window, std::function<void()> plain)
    : QObject(&window)
    , m_window(window)
    , m_plain(std::move(plain))
{
    xcb_connection_t *connection = x11Connection();
    // Without a connection the atoms stay 0 and no filter is installed.
    if (!connection)
        return;
    m_stateAtom = atomNamed(connection, "_NET_WM_STATE");
    m_imposedAtoms[0] = atomNamed(connection, "_NET_WM_STATE_FULLSCREEN");
    m_imposedAtoms[1] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    m_imposedAtoms[2] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowState::~X11WindowState()
{
    // An atom other than 0 means that the constructor went on to install the filter.
    if (m_stateAtom)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11WindowState::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // internalWinId() gives 0 before the native window exists, where winId() would create it.
    if (eventType != "xcb_generic_event_t" || !m_window.internalWinId())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client: 0x9c and 0x1c are both 28, a property
    // change.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->window != xcb_window_t(m_window.internalWinId()) || change->atom != m_stateAtom)
        return false;
    // After Qt has taken the change in, and the window has undone what it saw.
    QMetaObject::invokeMethod(this, &X11WindowState::dropImposedState, Qt::QueuedConnection);
    // False lets Qt handle the event too.
    return false;
}

void X11WindowState::dropImposedState()
{
    xcb_connection_t *connection = x11Connection();
    const auto window = xcb_window_t(m_window.internalWinId());
    // Read afresh, since this runs queued and the window may have changed since. A state Qt itself
    // reports is left alone.
    if (!connection || !window
        || (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, m_stateAtom, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (!reply)
        return;
    const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    // The length is in bytes: 12 bytes hold 3 atoms. A missing property has format 0, so it counts
    // as none held and the window as plain.
    const int count = reply->format == 32 ? xcb_get_property_value_length(reply) / 4 : 0;
    bool plain = true;
    for (const xcb_atom_t imposed : m_imposedAtoms) {
        if (!imposed || std::find(held, held + count, imposed) == held + count)
            continue;
        // The callback and the size request wait for a later change that finds none of these atoms
        // left.
        plain = false;
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = window;
        ask.type = m_stateAtom;
        ask.data.data32[0] = StateRemove;
        ask.data.data32[1] = imposed;
        ask.data.data32[3] = 1; // from an application
        // Sent to the root window with these two masks, the request reaches the window manager.
        // Each atom has its own message, so a window maximised both ways sends two.
        xcb_send_event(connection,
                       0,
                       xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ask));
    }
    std::free(reply);
    if (plain) {
        // X counts device pixels, Qt logical ones: 400 × 300 at a ratio of 1.5 asks for 600 × 450.
        const QSize size = (QSizeF(m_window.size()) * m_window.devicePixelRatioF()).toSize();
        const std::uint32_t asked[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
        xcb_configure_window(connection,
                             window,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             asked);
    }
    // xcb holds requests in a buffer; they go out before the callback runs.
    xcb_flush(connection);
    if (plain)
        m_plain();
}

} // namespace setkovid
