// SPDX-License-Identifier: GPL-3.0-or-later
// Systems without X11 (Windows): a fixed window has no size steps to correct.
#include "x11sizehints.h"

namespace setkovid {

SizeStepsCorrection::SizeStepsCorrection(QWidget &window)
    : m_window(window)
    , m_connection(nullptr)
{}

SizeStepsCorrection::~SizeStepsCorrection() = default;

} // namespace setkovid
