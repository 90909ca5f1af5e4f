#include "app/main_form.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/form_texts.h"
#include "backups/backup_list.h"
#include "backups/restore.h"
#include "catalog/start_command.h"
#include "editor/book_grid.h"
#include "editor/catalog_csv.h"
#include "formats/library_line.h"
#include "formats/message_texts.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"

namespace shelvix::app {
namespace {

// One box for both: what the user typed is kept, and what the books know
// fills the rest.
constexpr CarriedOver kKeepEditsBox{.edits = true, .bookInfoFields = true};

}  // namespace

TMainForm::TMainForm(MainFormView& view, ReaderPathSource readerPath,
                     std::function<StartProgress::Clock::time_point()> now)
    : view_(view), readerPath_(std::move(readerPath)), now_(std::move(now)) {}

template <typename Command>
void TMainForm::Run(Command command) {
  // A click that waited in the queue while a command ran starts no second
  // one inside it.
  if (running_) return;
  running_ = true;
  try {
    command();
  } catch (const std::exception& error) {
    // An Error, or a failure nobody foresaw (no memory): either way the
    // message reaches the user and the window goes on.
    view_.ShowErrorBox(FormatErrorBoxText(error.what()));
  }
  running_ = false;
  if (std::exchange(closeRequested_, false)) {
    missedSelection_.reset();  // the window goes, once the edits are seen to
    if (FormCloseQuery()) view_.CloseForm();
  } else if (missedSelection_) {
    tvDirChange(*std::exchange(missedSelection_, std::nullopt));
  }
}

bool TMainForm::FormCloseQuery() {
  if (running_) {
    // The walk sees it at its next look at the progress dialog.
    closeRequested_ = true;
    return false;
  }
  bool mayClose = false;
  Run([&] { mayClose = MayReplaceGrid(); });
  return mayClose;
}

bool TMainForm::MayReplaceGrid() {
  if (!catalog_.Edited()) return true;
  switch (view_.AskYesNoCancel(SaveEditsQuestion(catalog_.Path()))) {
    case Answer::kYes:
      // A save the user then declines keeps the edits, and the grid.
      SaveBookGrid(catalog_.Path());
      return !catalog_.Edited();
    case Answer::kNo:
      return true;
    case Answer::kCancel:
      return false;
  }
  return false;
}

std::optional<std::string> TMainForm::ChosenCatalogInGrid() {
  const std::optional<std::string> path = CategoryPath(selected_);
  if (!path || catalog_.Holds(*path)) return path;
  if (!platform::FileExists(*path)) {
    view_.ShowNotice(MissingCatalogNotice(*path));
    return std::nullopt;
  }
  if (!MayReplaceGrid()) return std::nullopt;
  LoadBookGrid(*path);
  return path;
}

void TMainForm::FormShow() {
  Run([&] {
    view_.ShowGridTitles(editor::GridTitles);
    ShowRows();
    view_.SetText(TextControl::edtSSReader, readerPath_());
    // The reader's directory as recorded, even with a trailing separator,
    // and its "local" spelled as the folder that is there.
    view_.SetText(TextControl::edtAddr, ReaderFilePath(view_.Text(TextControl::edtSSReader),
                                                       "\\" + std::string(kLocalLibraryFolder)));
    view_.SetText(TextControl::memHelp, HelpText());
    view_.SetText(TextControl::memHistory, HistoryText());
    view_.SetActivePage(Page::tsCatalog);
  });
}

void TMainForm::Button2Click() {
  Run([&] {
    StartRequest request;
    request.bookDirectories = BookDirectories();
    request.updateBookInfo = view_.Checked(CheckBox::cbxBookinfo);
    request.catalogInBookDirectory = view_.Checked(CheckBox::cbxBKList);
    request.addToReader = view_.Checked(CheckBox::cbxSSReader);
    request.readerDirectory = NativePathIn(TextControl::edtSSReader);
    if (view_.Checked(CheckBox::cbxKeepEdits)) request.carriedOver = kKeepEditsBox;
    // 是 to the question runs as the box would have.
    request.keptOnYes = kKeepEditsBox;
    request.registrar = [this](CatalogToRegister catalog) {
      return AddToReader(std::move(catalog));
    };
    StartProgress progress(view_, closeRequested_, now_);
    request.observer = &progress;
    request.confirmDroppingEdits = [&](const std::vector<CatalogEdits>& edits) {
      switch (view_.AskYesNoCancel(KeepEditsQuestion(edits))) {
        case Answer::kYes:
          return EditsChoice::kKeep;
        case Answer::kNo:
          return EditsChoice::kDrop;
        case Answer::kCancel:
          break;
      }
      return EditsChoice::kCancel;
    };
    request.confirmShrink = [&](const std::vector<CatalogShrink>& shrinks) {
      progress.Close();
      return view_.AskYesNo(ShrinkQuestion(shrinks));
    };
    StartOutcome outcome;
    try {
      outcome = RunStartCommand(request);
    } catch (const ScanCancelled& cancelled) {
      // The user stopped the walk before the catalog was written; only the
      // book information files written by then are to be told of.
      progress.Close();
      if (request.updateBookInfo) view_.ShowNotice(CancelledNotice(cancelled.bookInfoWritten));
      return;
    }
    progress.Close();
    if (!outcome.declinedShrinks.empty()) {
      view_.ShowNotice(
          ShrinkDeclinedNotice(request.updateBookInfo, outcome.totals.bookInfoWritten));
    }
    std::vector<std::string> messages = outcome.Messages();
    if (outcome.completed && outcome.carriedOver) {
      messages.back() += "\n" + CarryOverLine(*outcome.carriedOver);  // the completion message
    }
    if (outcome.completed && outcome.totals.temporaryFilesLeft) {
      messages.back() += "\n" + TemporaryFilesLeftLine(outcome.totals.temporaryFilesLeft);
    }
    for (const std::string& message : messages) view_.ShowNotice(message);
    if (!outcome.totals.leftOut.empty()) {
      view_.ShowNotice(LeftOutBooksNotice(outcome.totals.leftOut));
    }
    if (!outcome.totals.unreadable.empty()) {
      view_.ShowNotice(UnreadableFoldersNotice(outcome.totals.unreadable));
    }
    // The catalog or the reader's copy of it may be the file in the grid.
    ReloadReplacedCategory();
  });
}

RegistrationOutcome TMainForm::AddToReader(CatalogToRegister catalog) {
  // The reader directory as the field holds it when the catalog is done.
  return shelvix::AddToReader(NativePathIn(TextControl::edtSSReader), std::move(catalog));
}

std::string TMainForm::NativePathIn(TextControl field) const {
  // The reader's own field has no reader directory to go by: the default
  // prefix.
  const std::string reader = NativePathOfTypedPath(view_.Text(TextControl::edtSSReader), "");
  if (field == TextControl::edtSSReader) return reader;
  return NativePathOfTypedPath(view_.Text(field), reader);
}

std::vector<BookDirectory> TMainForm::BookDirectories() const {
  const std::string reader = NativePathIn(TextControl::edtSSReader);
  std::vector<BookDirectory> directories;
  for (const std::string& typed : SplitPathList(view_.Text(TextControl::edtBook))) {
    directories.push_back({NativePathOfTypedPath(typed, reader), typed});
  }
  return directories;
}

void TMainForm::btnBookClick() { PickFolder(TextControl::edtBook, kBookFolderPrompt); }

void TMainForm::btnSSReaderClick() { PickFolder(TextControl::edtSSReader, kReaderFolderPrompt); }

void TMainForm::PickFolder(TextControl field, std::string_view prompt) {
  Run([&] {
    const std::string folder = view_.BrowseForFolder(std::string(prompt));
    if (!folder.empty()) view_.SetText(field, folder);
  });
}

void TMainForm::Label2Click() {
  Run([&] {
    view_.OpenLink("mailto:" + std::string(kReportAddress) +
                   "?subject=" + std::string(kReportSubject));
  });
}

void TMainForm::Label6Click() {
  Run([&] { view_.OpenLink(std::string(kHomePage)); });
}

void TMainForm::btnApplyAddressClick() {
  Run([&] {
    const std::string address = NativePathIn(TextControl::edtAddr);
    if (!platform::DirectoryExists(address)) {
      view_.ShowNotice("目录:" + view_.Text(TextControl::edtAddr) + "不存在！");
      return;
    }
    // Stored first, so that it is in force even when the tree fails to load.
    FCatalogAddress = StripTrailingSeparator(address);
    LoadLibraryTree(FCatalogAddress);
  });
}

void TMainForm::LoadLibraryTree(const std::string& address) {
  // Filling the tree chooses nothing.
  selected_.reset();
  try {
    editor::LoadLibraryTree(address, tree_);
  } catch (const Error&) {
    // The entries read before the failure stay visible.
    view_.ShowTree(tree_);
    throw;
  }
  view_.ShowTree(tree_);
}

void TMainForm::tvDirChange(std::optional<editor::TreeNode> node) {
  if (running_) {
    // As when a box of the running command gave the focus back to the
    // tree: the form hears of it once the command is over.
    missedSelection_ = node;
    return;
  }
  Run([&] {
    // A view reports only entries of the tree it was shown.
    selected_ = node && *node < tree_.size() ? node : std::nullopt;
    // A catalog chosen opens at its top, not where the last one was
    // scrolled to.
    if (ShowCategory(selected_) && !catalog_.Shown().Records().empty()) view_.SetCurrentGridRow(0);
  });
}

void TMainForm::CellEdited(std::size_t row, std::size_t column, const std::string& text) {
  Run([&] { catalog_.EditCell(row, column, text); });
}

void TMainForm::CellEditStarted(std::size_t row, std::size_t column) {
  // Not a command: the view reports it also while the form moves the
  // current cell inside one.
  catalog_.CellEditStarted(row, column);
}

void TMainForm::CellEditCancelled() {
  Run([&] {
    if (const auto cell = catalog_.CancelCellEdit()) view_.ShowGridCell(cell->row, cell->column);
  });
}

void TMainForm::btnSaveClick() {
  Run([&] {
    // Into the file the grid shows, whatever the tree has chosen since.
    if (!catalog_.IsLoaded()) {
      view_.ShowNotice(std::string(kNothingToSaveNotice));
      return;
    }
    SaveBookGrid(catalog_.Path());
  });
}

void TMainForm::btnCancelClick() {
  Run([&] {
    // A file that vanished since leaves the grid as it is.
    if (catalog_.IsLoaded() && platform::FileExists(catalog_.Path())) {
      LoadBookGrid(catalog_.Path());
    }
  });
}

void TMainForm::mnuRestoreBackupClick() {
  Run([&] {
    const std::optional<std::string> category = CategoryPath(selected_);
    if (!category) return;
    const std::string path = *category;
    const std::vector<Backup> backups = ListBackups(path);
    if (backups.empty()) {
      view_.ShowNotice(NoBackupsNotice(path));
      return;
    }
    const std::optional<std::size_t> chosen = view_.ChooseBackup(BackupRows(backups));
    if (!chosen || *chosen >= backups.size()) return;
    const Backup& backup = backups[*chosen];
    if (!view_.AskYesNo(RestoreQuestion(backup, path))) return;
    // The grid shows the restored file next, in place of its edits.
    if (!MayReplaceGrid()) return;
    RestoreBackup(backup.path, path);
    LoadBookGrid(path);
    view_.ShowNotice(RestoredNotice(backup, path));
  });
}

void TMainForm::mnuCheckCatalogClick() {
  Run([&] { CheckCatalog(); });
}

void TMainForm::mnuOpenBookFolderClick() {
  Run([&] { OpenCurrentBookFolder(); });
}

std::optional<std::string> TMainForm::CategoryPath(std::optional<editor::TreeNode> node) const {
  if (!node || tree_.Level(*node) != 1) return std::nullopt;
  return editor::CategoryCatalogPath(FCatalogAddress, tree_, *node);
}

bool TMainForm::ShowCategory(std::optional<editor::TreeNode> node) {
  const std::optional<std::string> path = CategoryPath(node);
  if (!path || !platform::FileExists(*path)) return false;
  // Chosen again, the catalog keeps its edits.
  if (catalog_.Holds(*path) && catalog_.Edited()) return false;
  if (!MayReplaceGrid()) return false;
  LoadBookGrid(*path);
  return true;
}

void TMainForm::LoadBookGrid(const std::string& path) {
  // Another catalog is filtered and sorted as the last one was.
  catalog_.Load(path);
  ShowRows();
}

void TMainForm::ShowRows() {
  const editor::ShownRows& shown = catalog_.Shown();
  view_.ShowGridRows(catalog_.Records(), shown.Records(), catalog_.BlankRows());
  view_.SetText(TextControl::lblFindCount,
                FindCountText(shown.Records().size(), catalog_.Records().size()));
  view_.ShowSortOrder(shown.SortColumn(), shown.Direction() == editor::SortDirection::descending);
}

std::optional<std::size_t> TMainForm::CurrentRecord() const {
  const std::optional<std::size_t> row = view_.CurrentGridRow();
  const std::vector<std::size_t>& shown = catalog_.Shown().Records();
  if (!row || *row >= shown.size()) return std::nullopt;
  return shown[*row];
}

void TMainForm::ShowRowsOn(std::optional<std::size_t> record) {
  ShowRows();
  if (!record) return;
  const std::vector<std::size_t>& shown = catalog_.Shown().Records();
  const auto at = std::ranges::find(shown, *record);
  if (at != shown.end()) view_.SetCurrentGridRow(static_cast<std::size_t>(at - shown.begin()));
}

void TMainForm::FindBarShow() {
  Run([&] {
    findBarShown_ = true;
    view_.ShowFindBar(true);
  });
}

void TMainForm::btnFindCloseClick() {
  Run([&] {
    findBarShown_ = false;
    view_.ShowFindBar(false);
    view_.SetText(TextControl::edtFind, "");
    if (catalog_.Shown().FindText().empty()) return;
    const std::optional<std::size_t> current = CurrentRecord();
    catalog_.SetFindText("");
    ShowRowsOn(current);
  });
}

void TMainForm::edtFindChange() {
  Run([&] {
    const std::optional<std::size_t> current = CurrentRecord();
    catalog_.SetFindText(view_.Text(TextControl::edtFind));
    ShowRowsOn(current);
  });
}

void TMainForm::edtFindEnter() {
  Run([&] {
    if (!catalog_.Shown().Records().empty()) view_.SetCurrentGridRow(0);
  });
}

void TMainForm::FindNext() {
  Run([&] {
    const std::size_t count = catalog_.Shown().Records().size();
    if (count == 0) return;
    const std::optional<std::size_t> current = view_.CurrentGridRow();
    view_.SetCurrentGridRow(current && *current + 1 < count ? *current + 1 : 0);
  });
}

void TMainForm::FindPrevious() {
  Run([&] {
    const std::size_t count = catalog_.Shown().Records().size();
    if (count == 0) return;
    const std::optional<std::size_t> current = view_.CurrentGridRow();
    view_.SetCurrentGridRow(current && *current > 0 && *current < count ? *current - 1 : count - 1);
  });
}

void TMainForm::sgBooksTitleClick(std::size_t column) {
  Run([&] {
    if (column >= editor::kGridColumns) return;
    const std::optional<std::size_t> current = CurrentRecord();
    catalog_.ClickTitle(column);
    ShowRowsOn(current);
  });
}

std::span<const MenuItemDesign> TMainForm::TreeMenu(editor::TreeNode node) const {
  if (node < tree_.size() && tree_.Level(node) == 1) return CatalogMenu();
  return {};
}

void TMainForm::ExportCsvClick() {
  Run([&] {
    const std::optional<std::string> catalogPath = ChosenCatalogInGrid();
    if (!catalogPath) return;
    const std::string csvPath = view_.BrowseForCsvFile(
        std::string(kExportCsvTitle), CategoryLine::Parse(tree_.Text(*selected_)).name + ".csv");
    if (csvPath.empty()) return;
    // What "保存修改" would write, edits included.
    editor::WriteCatalogCsv(
        editor::CatalogCsv(editor::BookGrid::FromBytes(catalog_.Bytes()).Records()), *catalogPath,
        csvPath);
  });
}

void TMainForm::ImportCsvClick() {
  Run([&] {
    if (!ChosenCatalogInGrid()) return;
    const std::string csvPath = view_.BrowseForCsvFile(std::string(kImportCsvTitle), "");
    if (csvPath.empty()) return;
    const std::string csv = platform::ReadWholeFile(csvPath);
    // Into the rows the grid holds, as edits that "保存修改" writes.
    CatalogRecords records = catalog_.Records();
    editor::CsvImport outcome;
    try {
      outcome = editor::ImportCsv(csv, records);
    } catch (const Error& refused) {
      // A file that is no catalog's CSV is the user's choice to tell of,
      // as the other notices do; the rows stay as they were.
      view_.ShowNotice(CsvRefusedNotice(refused.what()));
      return;
    }
    catalog_.TakeRecords(records, outcome.changed);
    ShowRows();
    view_.ShowNotice(CsvImportNotice(outcome));
  });
}

void TMainForm::SaveBookGrid(const std::string& path) {
  // Answered 否, nothing is written and the edits stay in the grid.
  if (catalog_.ChangedOnDisk(path) && !view_.AskYesNo(OverwriteChangedCatalogQuestion(path))) {
    return;
  }
  catalog_.Save(path);
}

void TMainForm::ReloadReplacedCategory() {
  if (catalog_.Edited()) return;  // a save asks before it overwrites the new file
  const std::optional<std::string> path = CategoryPath(selected_);
  if (path && catalog_.ChangedOnDisk(*path)) LoadBookGrid(*path);
}

}  // namespace shelvix::app
