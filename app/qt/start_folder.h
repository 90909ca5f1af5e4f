#pragma once
// Where the folder dialog opens.

#include <QString>

namespace shelvix::app {

// The user's desktop folder where it exists (the XDG desktop directory),
// otherwise the home folder: a folder that is there, so that the dialog
// shows it with nothing typed in that could not be chosen.
QString FolderDialogStart();

}  // namespace shelvix::app
