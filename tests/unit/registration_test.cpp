// Registering a catalog as the reader's library "书目整理".

#include "reader/registration.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::Gbk;
using test::Native;
using test::ReadBytes;
using test::TempDir;

#ifdef _WIN32
constexpr int kDeviceError = 1117;  // ERROR_IO_DEVICE; <windows.h> stays in the platform layer
#else
constexpr int kDeviceError = EIO;
#endif

const std::string kFieldList =
    Gbk("[Fields]\r\n"
        "tree=category|treefilename|listfilename|localtreetime|remotetreetime|locallisttime|"
        "remotelisttime\r\n"
        "list=bookname|url|pages|author|ssnumber|publicdate\r\n");
const std::string kCategoryTree = Gbk("书目整理||bklist.dat||||\r\n");
const std::string kCatalog = Gbk("新书|Z:\\books\\新书|250||0||\r\nB|Z:\\books\\B|1||0||\r\n");

// A reader with a local library of two libraries of its own and an old
// registration of this system's, and a generated catalog.
class Registration : public testing::Test {
 protected:
  Registration() {
    dir.MakeDirs("reader/local");
    dir.Write("reader/local/liblist.dat", kOldLibraryList);
    catalog = dir.Write("catalog/bkList.dat", kCatalog);
  }
  std::string Local(std::string_view name) const {
    return dir / ("reader/local/" + std::string(name));
  }

  // The user's own libraries "书目整理2" and "书目整理备份" only begin with
  // this system's library name; a line of nothing but the name is ours.
  const std::string kOldLibraryList =
      Gbk("本地图书馆|\\本地\\||||\r\n"
          "书目整理|\\书目整理\\||||\r\n"
          "书目整理2|\\其他\\|a|b|c|d\r\n"
          "Mine|\\mine\\|x|||\r\n"
          "书目整理备份|\\书目整理备份\\||||\r\n"
          "书目整理\r\n");
  // Other libraries' lines byte for byte, its own line last.
  const std::string kNewLibraryList =
      Gbk("本地图书馆|\\本地\\||||\r\n"
          "书目整理2|\\其他\\|a|b|c|d\r\n"
          "Mine|\\mine\\|x|||\r\n"
          "书目整理备份|\\书目整理备份\\||||\r\n"
          "书目整理|\\书目整理\\||||\r\n");
  TempDir dir;
  std::string catalog;
};

TEST_F(Registration, WritesTheThreeFilesAndMakesItsLibraryTheLastLine) {
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(AddToReader(dir / "reader", catalog).notice, std::nullopt);
    EXPECT_EQ(ReadBytes(Local("书目整理/bkList.dat")), kCatalog);
    EXPECT_EQ(ReadBytes(Local("书目整理/name.lib")), kFieldList);
    EXPECT_EQ(ReadBytes(Local("书目整理/bktree.dat")), kCategoryTree);
    EXPECT_EQ(ReadBytes(Local("liblist.dat")), kNewLibraryList) << "run " << run;
  }
}

TEST_F(Registration, ReaderDirectoryWithOrWithoutTrailingSeparatorIsTheSame) {
  EXPECT_EQ(AddToReader(dir / "reader/", catalog).notice, std::nullopt);
  EXPECT_EQ(ReadBytes(Local("书目整理/bktree.dat")), kCategoryTree);
}

TEST_F(Registration, EmptyLibraryListGetsTheOneLine) {
  dir.Write("reader/local/liblist.dat", "");
  (void)AddToReader(dir / "reader", catalog);
  EXPECT_EQ(ReadBytes(Local("liblist.dat")), Gbk("书目整理|\\书目整理\\||||\r\n"));
}

// Under Wine the reader finds "bkList.dat" as "bklist.dat" and the other way
// round; the file already there is the one to replace, never a second one.
TEST_F(Registration, WritesTheExistingFilesWhateverTheCaseOfTheirNames) {
  fs::remove(FsPath(Local("liblist.dat")));
  dir.Write("reader/local/LIBLIST.DAT", kOldLibraryList);
  dir.Write("reader/local/书目整理/bklist.dat", "old");
  dir.Write("reader/local/书目整理/Name.Lib", "old");
  dir.Write("reader/local/书目整理/BkTree.dat", "old");
  (void)AddToReader(dir / "reader", catalog);
  EXPECT_EQ(test::FileNames(Local("书目整理")),
            (StringList{"BkTree.dat", "Name.Lib", "bklist.dat"}));
  EXPECT_EQ(ReadBytes(Local("书目整理/bklist.dat")), kCatalog);
  EXPECT_EQ(ReadBytes(Local("书目整理/Name.Lib")), kFieldList);
  EXPECT_EQ(ReadBytes(Local("书目整理/BkTree.dat")), kCategoryTree);
  EXPECT_EQ(test::FileNames(Local("")), (StringList{"LIBLIST.DAT", "书目整理"}));
  EXPECT_EQ(ReadBytes(Local("LIBLIST.DAT")), kNewLibraryList);
}

TEST_F(Registration, ACatalogAlreadyInTheCategoryFolderStaysAsItWas) {
  const std::string inPlace = dir.Write("reader/local/书目整理/bkList.dat", kCatalog);
  (void)AddToReader(dir / "reader", inPlace);
  EXPECT_EQ(ReadBytes(inPlace), kCatalog);
}

TEST_F(Registration, MissingLocalLibraryIsANoticeAndWritesNothing) {
  const struct {
    std::string readerDirectory;
    std::string notice;
  } cases[] = {
      {dir / "no-reader", "目录：" + dir / "no-reader/local" + "不存在！"},
      {dir / "no-reader" + platform::kSeparator, "目录：" + dir / "no-reader/local" + "不存在！"},
      // An empty field names the folder "local" at the root.
      {"", "目录：" + Native("/local") + "不存在！"},
  };
  if (fs::exists(Native("/local")))
    GTEST_SKIP() << "this machine has a folder " << Native("/local");
  for (const auto& c : cases) {
    EXPECT_EQ(AddToReader(c.readerDirectory, catalog).notice, c.notice);
  }
  EXPECT_FALSE(fs::exists(FsPath(Local("书目整理"))));
  EXPECT_EQ(ReadBytes(Local("liblist.dat")), kOldLibraryList);
}

TEST_F(Registration, UncreatableCategoryFolderIsANoticeAndWritesNothing) {
  // A file in its place stops the folder for any user, root included.
  dir.Write("reader/local/书目整理", "a file");
  EXPECT_EQ(AddToReader(dir / "reader", catalog).notice,
            "不能创建目录：" + Local("书目整理") + "。" +
                platform::SystemErrorText(test::kAlreadyExists));
  EXPECT_EQ(ReadBytes(Local("书目整理")), "a file");
  EXPECT_EQ(ReadBytes(Local("liblist.dat")), kOldLibraryList);
}

// Every file is read before the first is replaced: a library list that
// cannot be read leaves the reader's files as they were.
TEST_F(Registration, MissingLibraryListIsAnErrorBeforeAnyFileIsReplaced) {
  fs::remove(FsPath(Local("liblist.dat")));
  try {
    (void)AddToReader(dir / "reader", catalog);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(
        std::string(error.what()).rfind("Cannot open file \"" + Local("liblist.dat") + "\"", 0), 0u)
        << error.what();
  }
  EXPECT_FALSE(fs::exists(FsPath(Local("书目整理/bkList.dat"))));
  EXPECT_FALSE(fs::exists(FsPath(Local("书目整理/name.lib"))));
  EXPECT_FALSE(fs::exists(FsPath(Local("liblist.dat"))));
}

TEST_F(Registration, MissingCatalogIsAnErrorThatLeavesTheLibraryList) {
  EXPECT_THROW((void)AddToReader(dir / "reader", dir / "catalog/none.dat"), Error);
  EXPECT_FALSE(fs::exists(FsPath(Local("书目整理/bkList.dat"))));
  EXPECT_EQ(ReadBytes(Local("liblist.dat")), kOldLibraryList);
}

// Whatever step fails, the reader's library list keeps its bytes.
TEST_F(Registration, AFailureAtAnyStepLeavesTheLibraryListAsItWas) {
  using platform::FileOperation;
  for (const FileOperation kind :
       {FileOperation::kOpenForReading, FileOperation::kCreate, FileOperation::kWrite,
        FileOperation::kFlush, FileOperation::kRename}) {
    for (int nth = 1; nth <= 5; ++nth) {
      platform::ArmFault({.kind = kind, .nth = nth, .error = kDeviceError});
      bool failed = false;
      try {
        (void)AddToReader(dir / "reader", catalog);
      } catch (const Error&) {
        failed = true;
      }
      platform::DisarmFault();
      const std::string list = ReadBytes(Local("liblist.dat"));
      // Without a failure the fault came after the last operation of its kind.
      EXPECT_EQ(list, failed ? kOldLibraryList : kNewLibraryList)
          << platform::FileOperationName(kind) << " " << nth;
      dir.Write("reader/local/liblist.dat", kOldLibraryList);
    }
  }
}

}  // namespace
}  // namespace shelvix
