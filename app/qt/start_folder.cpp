/*
 * Picks the desktop folder or falls back to the home folder. The empty path is ruled out first,
 * since QDir takes it for the current directory.
 */
#include "app/qt/start_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace shelvix::app {

QString FolderDialogStart() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return !desktop.isEmpty() && QDir(desktop).exists() ? desktop : QDir::homePath();
}

}  // namespace shelvix::app
