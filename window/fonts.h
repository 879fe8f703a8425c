// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout.h"

#include <QFont>

namespace setkovid {

// The font a control of the window names, in the first of its faces that this
// machine has.
QFont makeFont(const FontSpec &wanted);

} // namespace setkovid
