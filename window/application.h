#pragma once

class QTranslator;

namespace setkovid {

// Names the running program to the desktop and makes Qt's own texts (the
// message box's button) Russian, whatever the desktop's language, where Qt's
// translation is installed. `qtTranslation` must outlive the application.
void SetUpApplication(QTranslator &qtTranslation);

// Chooses the desktop's X server, where there is one, over a Wayland
// compositor: through XWayland the desktop draws the window's frame, with the
// close button alone, places it where it asks and needs no Wayland plugin of
// Qt's. Without an X server the window opens under Wayland. A platform named
// in QT_QPA_PLATFORM is kept. Called before the application is made.
void PreferX11();

} // namespace setkovid
