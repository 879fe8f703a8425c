// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11sizehints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace setkovid {

namespace {

// WM_NORMAL_HINTS: 18 values, the flags first.
constexpr std::size_t SizeHintsLength = 18;
constexpr std::uint32_t ResizeIncrementFlag = 1u << 6;
constexpr std::uint32_t BaseSizeFlag = 1u << 8;
constexpr std::size_t IncrementAt = 9, BaseAt = 15;

void dropSizeSteps(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection,
                                                              0,
                                                              window,
                                                              XCB_ATOM_WM_NORMAL_HINTS,
                                                              XCB_ATOM_WM_SIZE_HINTS,
                                                              0,
                                                              SizeHintsLength);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return;
    std::array<std::uint32_t, SizeHintsLength> hints{};
    const bool complete = reply->format == 32 && reply->value_len == SizeHintsLength;
    if (complete)
        std::memcpy(hints.data(), xcb_get_property_value(reply), sizeof hints);
    std::free(reply);
    if (!complete || !(hints[0] & ResizeIncrementFlag))
        return;
    hints[0] &= ~(ResizeIncrementFlag | BaseSizeFlag);
    hints[IncrementAt] = hints[IncrementAt + 1] = 0;
    hints[BaseAt] = hints[BaseAt + 1] = 0;
    xcb_change_property(connection,
                        XCB_PROP_MODE_REPLACE,
                        window,
                        XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS,
                        32,
                        SizeHintsLength,
                        hints.data());
}

} // namespace

SizeStepsCorrection::SizeStepsCorrection(QWidget &window)
    : m_window(window)
    , m_connection(nullptr)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        m_connection = x11->connection();
        xcb_grab_server(m_connection);
    }
}

SizeStepsCorrection::~SizeStepsCorrection()
{
    if (!m_connection)
        return;
    if (m_window.internalWinId())
        dropSizeSteps(m_connection, static_cast<xcb_window_t>(m_window.internalWinId()));
    xcb_ungrab_server(m_connection);
    xcb_flush(m_connection);
}

} // namespace setkovid
