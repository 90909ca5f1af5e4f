#pragma once
// The restore dialog of kRestoreDialogDesign: a catalog's backups, one a
// row, and the buttons "恢复" (the default) and "取消".

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace shelvix::app {

// Shows the dialog modal to the application, the first row chosen; the row
// chosen when "恢复" was pressed (or a row double-clicked), none else.
std::optional<std::size_t> ChooseBackupIn(QWidget* owner, const std::vector<std::string>& rows);

}  // namespace shelvix::app
