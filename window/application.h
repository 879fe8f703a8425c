#pragma once

class QTranslator;

namespace setkovid {

// Names the running program to the desktop and makes Qt's own texts (the
// message box's button) Russian, whatever the desktop's language, where Qt's
// translation is installed. `qtTranslation` must outlive the application.
void SetUpApplication(QTranslator &qtTranslation);

} // namespace setkovid
