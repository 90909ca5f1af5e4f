#pragma once
// Qt's own texts (the buttons of message boxes and of the folder dialog) in
// Chinese, as the rest of the window and as on a Chinese Windows.

class QCoreApplication;

namespace shelvix::app {

// Loads Qt's Chinese translations into `application`, which owns them; false
// when the installed Qt has none, and its texts stay English.
bool UseChineseQtTexts(QCoreApplication& application);

}  // namespace shelvix::app
