// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout.h"

#include <QFont>

class QWidget;

namespace setkovid {

// The font a control of the window names, in the first of its faces that this
// machine has.
QFont makeFont(const FontSpec &wanted);

// A text box lays out its empty text twice while it is made, before it has a
// font of its own: in the application's font and in the window's. While this
// lives both are the boxes' own face, so that making the boxes loads no face
// that nothing shows (about 6 % of the start-up's instructions). The
// application's font comes back at the end; the window's stays until the
// window sets its own.
class OnlyShownFacesLoaded final
{
public:
    OnlyShownFacesLoaded(QWidget &window, const FontSpec &boxFace);
    ~OnlyShownFacesLoaded();
    OnlyShownFacesLoaded(const OnlyShownFacesLoaded &) = delete;
    OnlyShownFacesLoaded &operator=(const OnlyShownFacesLoaded &) = delete;

private:
    QFont m_applicationFont;
};

} // namespace setkovid
