// The backups of replaced catalogs and reader files: which replaces make
// one, how many are kept, what happens when one cannot be written, and the
// way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "backups/backup_folder.h"
#include "backups/backup_list.h"
#include "backups/pruning.h"
#include "backups/replace.h"
#include "backups/restore.h"
#include "catalog/start_command.h"
#include "cli/cli.h"
#include "editor/book_grid.h"
#include "formats/line_file.h"
#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "reader/registration.h"
#include "support/cli_run.h"
#include "support/data_home.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

class BackupsTest : public testing::Test {
 protected:
  // The bytes of every backup of `path`, newest first.
  std::vector<std::string> BackedUp(const std::string& path) const {
    std::vector<std::string> bytes;
    for (const Backup& backup : ListBackups(path)) bytes.push_back(ReadBytes(backup.path));
    return bytes;
  }

  // A fatal assertion leaves only the function it stands in: if a notice comes back, Register
  // returns early but the calling test goes on.
  void Register() const { ASSERT_FALSE(AddToReader(dir / "reader", dir / "catalog.dat").notice); }

  void SaveGrid(const std::string& title, const std::string& path) const {
    editor::BookGrid grid = editor::BookGrid::FromBytes("\r\n");
    grid.SetRecord(0, {title, "D:\\" + title, "1", "", "0", ""});
    editor::SaveBookGrid(grid, path);
  }

  StartRequest Start() const {
    StartRequest request;
    request.bookDirectories = {{dir / "books", {}}};
    // This puts the catalog at books/bkList.dat on every platform, which is the path the tests
    // look up.
    request.catalogInBookDirectory = true;
    request.updateBookInfo = false;
    request.addToReader = false;
    return request;
  }

  TempDir dir;
  // Declared after dir because its initializer uses it. Members are destroyed in reverse, so the
  // variable is restored before the folder it names is removed.
  test::ScopedDataHome dataHome{dir / "data"};
};

// Both constants hold the bytes as they lie on disk, in code page 936 with CRLF, so they compare
// directly with what ReadBytes returns.
const std::string kOldCatalog = Gbk("旧书|D:\\旧书|3||0||\r\n");
const std::string kOldLibraryList = Gbk("本地图书馆|\\本馆\\||||\r\n");

using test::CliResult;
using test::RunCli;

// A CSV file giving the record of kOldCatalog the author 金庸.
const std::string kCsvWithAuthor = "地址,作者\r\nD:\\旧书,金庸\r\n";

// Each kind of replace keeps the old bytes of each file it changes, in the
// user's data folder and nowhere beside the file, and says what made it.
TEST_F(BackupsTest, EachKindOfReplaceKeepsTheOldFile) {
  struct Row {
    std::string name;
    std::function<void()> setUp;
    std::function<void()> run;
    // Each replaced file, relative to the folder, and its old bytes.
    std::vector<std::pair<std::string, std::string>> replaced;
    std::string madeBy;
  };
  const std::vector<Row> rows = {
      {"the Start command's catalog",
       [&] {
         dir.Pages("books/新书", 2);
         dir.Write("books/bkList.dat", kOldCatalog);
       },
       [&] { ASSERT_TRUE(RunStartCommand(Start()).completed); },
       {{"books/bkList.dat", kOldCatalog}},
       "开始"},
      {"the registration's four files",
       [&] {
         dir.Write("catalog.dat", Gbk("新书|D:\\新书|250||0||\r\n"));
         dir.Write("reader/local/liblist.dat", kOldLibraryList);
         dir.Write("reader/local/书目整理/bkList.dat", kOldCatalog);
         dir.Write("reader/local/书目整理/bktree.dat", "old tree\r\n");
         dir.Write("reader/local/书目整理/name.lib", "old fields\r\n");
       },
       [&] { Register(); },
       {{"reader/local/liblist.dat", kOldLibraryList},
        {"reader/local/书目整理/bkList.dat", kOldCatalog},
        {"reader/local/书目整理/bktree.dat", "old tree\r\n"},
        {"reader/local/书目整理/name.lib", "old fields\r\n"}},
       "加到阅读器"},
      {"a grid save",
       [&] { dir.Write("lib/wx.dat", kOldCatalog); },
       [&] { SaveGrid("新书", dir / "lib/wx.dat"); },
       {{"lib/wx.dat", kOldCatalog}},
       "保存修改"},
      {"a CSV import",
       [&] {
         dir.Write("lib/wx.dat", kOldCatalog);
         dir.Write("wx.csv", kCsvWithAuthor);
       },
       [&] {
         const CliResult imported = RunCli({"import", dir / "wx.csv", dir / "lib/wx.dat"});
         ASSERT_EQ(imported.code, cli::kExitOk) << imported.err;
       },
       {{"lib/wx.dat", kOldCatalog}},
       "导入"},
      {"a restore",
       [&] {
         dir.Write("lib/wx.dat", kOldCatalog);
         SaveGrid("新书", dir / "lib/wx.dat");
       },
       [&] { RestoreBackup(ListBackups(dir / "lib/wx.dat").front().path); },
       {{"lib/wx.dat", Gbk("新书|D:\\新书|1||0||\r\n")}},
       "恢复"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const auto& entry : fs::directory_iterator(FsPath(dir.path()))) {
      fs::remove_all(entry.path());
    }
    row.setUp();
    std::map<std::string, StringList> beside;
    for (const auto& [file, old] : row.replaced) {
      const std::string folder = test::Utf8Path(FsPath(dir / file).parent_path());
      beside[folder] = test::FileNames(folder);
    }
    row.run();
    for (const auto& [file, old] : row.replaced) {
      EXPECT_NE(ReadBytes(dir / file), old) << file << " was not replaced";
      const std::vector<std::string> backups = BackedUp(dir / file);
      ASSERT_FALSE(backups.empty()) << file << " has no backup";
      EXPECT_EQ(backups.front(), old) << file;
      const std::vector<Backup> listed = ListBackups(dir / file);
      EXPECT_EQ(listed.front().originalPath, dir / file);
      EXPECT_TRUE(listed.front().path.starts_with(BackupDirectory())) << listed.front().path;
      EXPECT_EQ(listed.front().madeBy, row.madeBy) << file;
      EXPECT_EQ(listed.front().size, old.size()) << file;
    }
    for (const auto& [folder, names] : beside) {
      EXPECT_EQ(test::FileNames(folder), names) << "a file was left beside " << folder;
    }
  }
}

// A rescan of an unchanged collection, a second registration and a save of
// an unchanged grid add nothing.
TEST_F(BackupsTest, IdenticalBytesMakeNoBackup) {
  dir.Pages("books/A", 2);
  ASSERT_TRUE(RunStartCommand(Start()).completed);
  ASSERT_TRUE(RunStartCommand(Start()).completed);
  // The first run had no catalog to replace and the second wrote the same bytes, so neither leaves
  // a backup.
  EXPECT_EQ(ListBackups(dir / "books/bkList.dat").size(), 0u);

  dir.Write("catalog.dat", kOldCatalog);
  dir.Write("reader/local/liblist.dat", kOldLibraryList);
  Register();
  // Counts the backups of all files, so one made for any of the registration's files in the second
  // round would be noticed.
  const std::size_t afterFirst = ListBackups().size();
  EXPECT_EQ(afterFirst, 1u) << "only liblist.dat existed before";
  Register();
  EXPECT_EQ(ListBackups().size(), afterFirst);

  SaveGrid("A", dir / "wx.dat");
  SaveGrid("A", dir / "wx.dat");
  EXPECT_EQ(ListBackups(dir / "wx.dat").size(), 0u);
}

TEST_F(BackupsTest, TheTwentyFirstRemovesTheOldest) {
  const std::string path = dir / "wx.dat";
  // With 20 kept this makes 22 saves, numbered 0 to 21. The first finds no file, the other 21 each
  // make a backup, and save 21 itself exists only as the current file.
  for (int i = 0; i <= static_cast<int>(kBackupsKept) + 1; ++i) {
    SaveGrid("书" + std::to_string(i), path);
  }
  // Saves 1 to 21 each kept the one before: 0 to 20, of which 0 is gone.
  const std::vector<std::string> backups = BackedUp(path);
  ASSERT_EQ(backups.size(), kBackupsKept);
  EXPECT_EQ(backups.front(), Gbk("书20|D:\\书20|1||0||\r\n"));
  EXPECT_EQ(backups.back(), Gbk("书1|D:\\书1|1||0||\r\n"));
  const std::vector<Backup> listed = ListBackups(path);
  // The newest backup also has the greatest path, so the names themselves must carry the order,
  // even for saves that follow one another at once.
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const Backup& a, const Backup& b) {
    return a.path > b.path;
  })) << "not newest first";
  EXPECT_EQ(listed.front().lines, 1u);
}

// With no backup folder to be had, nothing is replaced and the message says
// where the backup should have gone.
TEST_F(BackupsTest, ABackupThatCannotBeWrittenLeavesTheOldFile) {
  dir.Write("data/shelvix/backups", "a file where the folder should be");
  dir.Write("lib/wx.dat", kOldCatalog);
  const std::string message = test::ErrorMessageOf([&] { SaveGrid("新书", dir / "lib/wx.dat"); });
  EXPECT_TRUE(message.starts_with("不能备份文件\"" + (dir / "lib/wx.dat") + "\"")) << message;
  EXPECT_NE(message.find(BackupDirectory()), std::string::npos) << message;
  // With the system's reason.
  EXPECT_TRUE(message.ends_with("Cannot create directory \"" +
                                StripTrailingSeparator(BackupDirectory()) + "\". " +
                                platform::SystemErrorText(test::kAlreadyExists)))
      << message;
  EXPECT_EQ(ReadBytes(dir / "lib/wx.dat"), kOldCatalog);

  // At registration the four files are kept before any is replaced.
  dir.Write("catalog.dat", Gbk("新书|D:\\新书|250||0||\r\n"));
  dir.Write("reader/local/liblist.dat", kOldLibraryList);
  EXPECT_THROW(Register(), Error);
  EXPECT_EQ(ReadBytes(dir / "reader/local/liblist.dat"), kOldLibraryList);
  EXPECT_FALSE(fs::exists(FsPath(dir / "reader/local/书目整理/bkList.dat")));

  // Nor does an import replace it, and the command line says so.
  dir.Write("wx.csv", kCsvWithAuthor);
  const CliResult imported = RunCli({"import", dir / "wx.csv", dir / "lib/wx.dat"});
  EXPECT_EQ(imported.code, cli::kExitError);
  EXPECT_TRUE(imported.err.starts_with("不能备份文件")) << imported.err;
  EXPECT_EQ(ReadBytes(dir / "lib/wx.dat"), kOldCatalog);

  // A new file has nothing to keep.
  SaveGrid("新书", dir / "lib/new.dat");
  EXPECT_TRUE(fs::exists(FsPath(dir / "lib/new.dat")));
}

// Whatever the bytes (not code page 936, no final line break, a NUL), a
// restore gives them back, and the file it replaced becomes a backup too.
TEST_F(BackupsTest, ARestoreGivesBackTheBytes) {
  static constexpr char kOld[] = "a|\x80\xff|1||0||\r\nno line end\0tail";
  // The length is given because a string built from the bare pointer would end at the NUL inside.
  // The 1 taken off is the literal's own terminator.
  const std::string old(kOld, sizeof kOld - 1);
  const std::string path = dir.Write("lib/wx.dat", old);
  SaveGrid("新书", path);
  const std::string saved = ReadBytes(path);
  EXPECT_EQ(RestoreBackup(ListBackups(path).front().path), path);
  EXPECT_EQ(ReadBytes(path), old);
  // The restored backup stays in the list, and the grid save it displaced now stands before it.
  // That is why the next restore, again from the front, yields the saved bytes.
  EXPECT_EQ(BackedUp(path), (std::vector<std::string>{saved, old}));

  const std::string elsewhere = dir / "elsewhere.dat";
  EXPECT_EQ(RestoreBackup(ListBackups(path).front().path, elsewhere), elsewhere);
  EXPECT_EQ(ReadBytes(elsewhere), saved);
}

// Each file has a folder of its own, also when paths are too long for one
// name and end alike.
TEST_F(BackupsTest, LongPathsThatEndAlikeAreKeptApart) {
  const std::string deep(120, 'x');
  const std::string first = dir.Write("一/" + deep + "/" + deep + "/bkList.dat", "first\r\n");
  const std::string second = dir.Write("二/" + deep + "/" + deep + "/bkList.dat", "second\r\n");
  for (const std::string& path : {first, second}) {
    ReplaceKeepingBackups({{path, "new\r\n"}}, WhenUnchanged::kSave, BackupCause::kGridSave);
  }
  ASSERT_EQ(ListBackups(first).size(), 1u);
  ASSERT_EQ(ListBackups(second).size(), 1u);
  EXPECT_EQ(ListBackups(first).front().originalPath, first);
  EXPECT_EQ(ListBackups(second).front().originalPath, second);
  EXPECT_EQ(ReadBytes(ListBackups(second).front().path), "second\r\n");
  EXPECT_EQ(ListBackups().size(), 2u);
}

// A name of 216 bytes leaves the copy's name too little room for the time
// and the file's whole name: the copy keeps the name's end.
TEST_F(BackupsTest, AFileWithANameNearTheLimitIsReplacedAgainAndAgain) {
  std::string name;
  for (int i = 0; i < 72; ++i) name += "书";
  ASSERT_EQ(name.size(), 216u);
  dir.MakeDirs("lib");
  const std::string path = dir / ("lib/" + name);
  for (int i = 0; i < 3; ++i) SaveGrid("书" + std::to_string(i), path);
  const std::vector<std::string> backups = BackedUp(path);
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(backups.front(), Gbk("书1|D:\\书1|1||0||\r\n"));
  for (const Backup& backup : ListBackups(path)) {
    const std::string copy = test::Utf8Path(FsPath(backup.path).filename());
    EXPECT_LE(copy.size() + 16, 255u) << copy;
    EXPECT_TRUE(copy.ends_with("书书书")) << copy;
    EXPECT_EQ(backup.originalPath, path);
  }
}

TEST_F(BackupsTest, TheCommandLineListsAndRestores) {
  const std::string path = dir.Write("lib/wx.dat", kOldCatalog);
  SaveGrid("新书", path);
  SaveGrid("又一本", path);
  const std::vector<Backup> backups = ListBackups(path);
  ASSERT_EQ(backups.size(), 2u);

  CliResult listed = RunCli({"backups", path});
  EXPECT_EQ(listed.code, cli::kExitOk);
  std::string expected;
  for (const Backup& backup : backups) {
    expected += backup.time + "\t保存修改\t1\t" + path + "\t" + backup.path + "\n";
  }
  EXPECT_EQ(listed.out, expected);
  EXPECT_EQ(RunCli({"backups"}).out, expected);
  const CliResult none = RunCli({"backups", dir / "lib/wx2.dat"});
  EXPECT_EQ(none.code, cli::kExitOk);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "No backups of \"" + (dir / "lib/wx2.dat") + "\".\n");

  const CliResult restored = RunCli({"restore", backups.back().path});
  EXPECT_EQ(restored.code, cli::kExitOk) << restored.err;
  EXPECT_EQ(ReadBytes(path), kOldCatalog);
  EXPECT_EQ(ListBackups(path).size(), 3u);

  const CliResult to = RunCli({"restore", "--to", dir / "copy.dat", backups.front().path});
  EXPECT_EQ(to.code, cli::kExitOk) << to.err;
  EXPECT_EQ(ReadBytes(dir / "copy.dat"), ReadBytes(backups.front().path));

  // A failed restore tells only its error; one of a file that is not a
  // backup says how to put it in place all the same.
  const CliResult missing = RunCli({"restore", dir / "none.dat"});
  EXPECT_EQ(missing.code, cli::kExitError);
  EXPECT_EQ(missing.out, "");
  const CliResult notABackup = RunCli({"restore", dir / "copy.dat"});
  EXPECT_EQ(notABackup.code, cli::kExitError);
  EXPECT_EQ(notABackup.out, "");
  EXPECT_EQ(notABackup.err, "\"" + (dir / "copy.dat") +
                                "\" is not a backup: no original-path.txt " +
                                "beside it names the file it was taken of; --to FILE puts it in " +
                                "place of FILE.\n");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"restore"},
                                             {"restore", "a", "b"},
                                             {"restore", "--to"},
                                             {"backups", "a", "b"},
                                             {"backups", "-x"}}) {
    EXPECT_EQ(RunCli(args).code, cli::kExitUsage) << testing::PrintToString(args);
  }
}

// A path holding a tab or a line break stays one field of its line.
TEST_F(BackupsTest, TheListingWritesControlCharactersOfAPathEscaped) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names hold no control characters";
#else
  const std::string path = dir.Write("a\tb\nc.dat", kOldCatalog);
  SaveGrid("新书", path);
  const CliResult listed = RunCli({"backups", path});
  ASSERT_EQ(listed.code, cli::kExitOk);
  ASSERT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 1);
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\t'), 4) << listed.out;
  EXPECT_NE(listed.out.find("\t" + (dir / "a%09b%0Ac.dat") + "\t"), std::string::npos)
      << listed.out;
#endif
}

// The user's data folder is made by the first file written there, not by a
// command that writes nothing.
TEST_F(BackupsTest, OnlyAWriteMakesTheDataFolder) {
  const test::ScopedDataHome fresh(dir / "fresh");
  const std::string folder = dir / "fresh/shelvix";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"generate"}, {"backups"}, {"backups", dir / "wx.dat"}, {"nonsense"}}) {
    RunCli(args);
    EXPECT_FALSE(fs::exists(FsPath(folder))) << testing::PrintToString(args);
  }
  // A copy that keeps its catalog beside it writes no data folder at all.
  if (platform::ProgramKeepsFilesBesideIt()) return;
  dir.Pages("books/A", 1);
  StartRequest request = Start();
  request.catalogInBookDirectory = false;
  ASSERT_TRUE(RunStartCommand(request).completed);
  EXPECT_TRUE(fs::exists(FsPath(DefaultCatalogDirectory() + "bkList.dat")));
}

// "remove" takes a catalog away only once its bytes are in the backups, as
// the uninstaller removes the one beside the program.
TEST_F(BackupsTest, RemoveKeepsTheCatalogInTheBackups) {
  const std::string path = dir.Write("program/bkList.dat", kOldCatalog);
  const CliResult removed = RunCli({"remove", path});
  EXPECT_EQ(removed.code, cli::kExitOk) << removed.err;
  EXPECT_FALSE(fs::exists(FsPath(path)));
  EXPECT_EQ(BackedUp(path), std::vector<std::string>{kOldCatalog});
  EXPECT_EQ(removed.out,
            "removed " + path + ", its backup " + ListBackups(path).front().path + "\n");
  EXPECT_EQ(RunCli({"remove", path}).code, cli::kExitError);

  // Without a backup folder the catalog stays.
  dir.Write("program/bkList.dat", kOldCatalog);
  fs::remove_all(FsPath(dir / "data/shelvix/backups"));
  dir.Write("data/shelvix/backups", "a file where the folder should be");
  EXPECT_EQ(RunCli({"remove", path}).code, cli::kExitError);
  EXPECT_EQ(ReadBytes(path), kOldCatalog);

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"remove"}, {"remove", "a", "b"}, {"remove", "-x", path}}) {
    EXPECT_EQ(RunCli(args).code, cli::kExitUsage) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace shelvix
