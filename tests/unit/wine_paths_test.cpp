// Native paths and the paths a Windows program under Wine sees for them.

#include "reader/wine_paths.h"

#include <gtest/gtest.h>

#include "reader/reader_paths.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace shelvix::platform {
namespace {

#ifndef _WIN32

using test::TempDir;
using test::WinePrefix;

// Checks the translation between native paths and the drive paths a Windows program sees under
// Wine, in both directions. ReadWineDrives turns the links in a prefix's dosdevices folder into a
// drive list, which the functions for either direction then search. Most tests build a prefix in a
// temporary directory, because matching names without regard to case needs real folders to look
// through. The last tests go through the reader's directory, from which the prefix to use is
// found.
TEST(WineDrives, AreTheResolvedDriveLinksInLetterOrder) {
  TempDir dir;
  WinePrefix wine(dir);
  dir.Write("wine/dosdevices/com1", "");  // a device, not a drive
  dir.Write("wine/dosdevices/d::", "");   // the raw device of d:
  // The link points to nothing, so e: must not become a drive. With com1 and "d::" also passed
  // over, C, D and Z remain.
  std::filesystem::create_directory_symlink(dir / "gone", dir / "wine/dosdevices/e:");
  const auto drives = ReadWineDrives(wine.prefix());
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].target, wine.DriveC());
  EXPECT_EQ(drives[1].letter, 'D');
  EXPECT_EQ(drives[1].target, wine.DriveD());
  EXPECT_EQ(drives[2].letter, 'Z');
  EXPECT_EQ(drives[2].target, "/");
  // A prefix that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ReadWineDrives(dir / "no-prefix").empty());
}

TEST(WindowsPathOfNative, TakesTheLongestDriveTarget) {
  // The targets overlap on purpose: "/data/more/B" lies under D:, E: and Z:, and E: wins with the
  // longest target. The match has to end at a separator, so "/data/moreover/B" belongs to D: and
  // "/data2/B" only to Z:.
  const std::vector<WineDrive> drives = {
      {'C', "/home/u/.wine/drive_c"}, {'D', "/data"}, {'E', "/data/more"}, {'Z', "/"}};
  const struct {
    const char* native;
    const char* windows;
  } cases[] = {
      {"/data/books/A", "D:\\books\\A"},
      {"/data/more/B", "E:\\B"},
      {"/data/moreover/B", "D:\\moreover\\B"},  // a name that only begins alike
      {"/data2/B", "Z:\\data2\\B"},
      {"/home/u/.wine/drive_c/books/书", "C:\\books\\书"},
      {"/data", "D:\\"},
      {"/srv/x", "Z:\\srv\\x"},
  };
  for (const auto& c : cases) {
    // The text "none" stands in for a missing result, so such a case fails as a plain mismatch and
    // the loop goes on.
    EXPECT_EQ(WindowsPathOfNative(drives, c.native).value_or("none"), c.windows) << c.native;
  }
  // Without a drive on "/" a path can lie outside every target, and then it has no Windows form.
  EXPECT_FALSE(WindowsPathOfNative({{'D', "/data"}}, "/srv/x").has_value());
}

TEST(NativePathOfWindows, MatchesNamesWithoutRegardToCase) {
  TempDir dir;
  WinePrefix wine(dir);
  dir.MakeDirs("wine/drive_c/Program Files/SSReader/local");
  dir.MakeDirs("data/Books");
  const auto drives = ReadWineDrives(wine.prefix());
  const std::string c = wine.DriveC();
  // The result has the spelling found on disk, not the one typed, and the drive letter may be in
  // lower case. The checks after it add that a separator at the end is kept and that "/" is taken
  // as well as "\".
  EXPECT_EQ(NativePathOfWindows(drives, "c:\\PROGRAM FILES\\ssreader"),
            c + "/Program Files/SSReader");
  EXPECT_EQ(NativePathOfWindows(drives, "C:\\Program Files\\SSReader\\"),
            c + "/Program Files/SSReader/");
  EXPECT_EQ(NativePathOfWindows(drives, "C:/Program Files/SSReader/LOCAL"),
            c + "/Program Files/SSReader/local");
  // Names that match nothing are kept as written.
  EXPECT_EQ(NativePathOfWindows(drives, "C:\\Program Files\\New\\Sub"),
            c + "/Program Files/New/Sub");
  // The folder is "Books" on disk, below the target of D:.
  EXPECT_EQ(NativePathOfWindows(drives, "D:\\books"), wine.DriveD() + "/Books");
  EXPECT_EQ(NativePathOfWindows(drives, "Z:\\"), "/");
  // With no drive to look in, the letter stays and only the separators are turned. The network
  // path below gets the same treatment.
  EXPECT_EQ(NativePathOfWindows(drives, "Q:\\x\\y"), "Q:/x/y");
  EXPECT_EQ(NativePathOfWindows(drives, "\\\\server\\share"), "//server/share");
}

TEST(MapsDriveOf, NeedsTheDriveOfAPathThatNamesOne) {
  const std::vector<WineDrive> drives = {{'C', "/c"}, {'Z', "/"}};
  // The answer is false only if the path names a drive letter that is not in the list. A path that
  // names none, such as a network path or "\SSReader", needs no drive and passes.
  EXPECT_TRUE(MapsDriveOf(drives, "C:\\x"));
  EXPECT_TRUE(MapsDriveOf(drives, "c:\\x"));
  EXPECT_TRUE(MapsDriveOf(drives, "z:"));
  EXPECT_FALSE(MapsDriveOf(drives, "E:\\SSReader"));
  EXPECT_FALSE(MapsDriveOf({}, "C:\\x"));
  EXPECT_TRUE(MapsDriveOf(drives, "\\\\server\\share"));
  EXPECT_TRUE(MapsDriveOf(drives, "\\SSReader"));
  EXPECT_TRUE(MapsDriveOf(drives, "1:\\x"));  // no drive letter
}

TEST(ReaderFilePath, FindsTheExistingEntryWhateverItsCase) {
  TempDir dir;
  const std::string local = dir.MakeDirs("local");
  dir.Write("local/LibList.dat", "");
  dir.Write("local/书目整理/bklist.dat", "");
  // The lookup goes name by name, each in the folder found so far. Names without a match are
  // appended as written, as "新" and "name.lib" are below, so the result can also serve for a file
  // still to be created.
  EXPECT_EQ(ReaderFilePath(local, "\\liblist.dat"), local + "/LibList.dat");
  EXPECT_EQ(ReaderFilePath(local, "\\书目整理\\bkList.dat"), local + "/书目整理/bklist.dat");
  EXPECT_EQ(ReaderFilePath(local, "\\书目整理\\"), local + "/书目整理/");
  EXPECT_EQ(ReaderFilePath(local, "\\新\\name.lib"), local + "/新/name.lib");
  // The exact name wins over one that differs in case.
  dir.Write("local/liblist.dat", "");
  EXPECT_EQ(ReaderFilePath(local, "\\liblist.dat"), local + "/liblist.dat");
  // Without a leading "\" the name continues the directory's last one.
  dir.MakeDirs("LOCAL书目整理");
  // "…/local" and "书目整理" join into the single name "local书目整理", which then matches "LOCAL书目整理" on
  // disk.
  EXPECT_EQ(ReaderFilePath(local, "书目整理\\x"), dir / "LOCAL书目整理/x");
}

TEST(ReaderFilePath, OfSeveralOtherSpellingsTakesTheFirstInNtfsOrder) {
  TempDir dir;
  const std::string local = dir.MakeDirs("local");
  // Created in the reverse of the expected order, so taking the oldest entry would give the wrong
  // one. By character code "L" (76) comes before "l" (108) and "I" (73) before "i" (105), which
  // puts LIBLIST first, then LibList, then liBlist.
  for (const char* name : {"liBlist.dat", "LibList.dat", "LIBLIST.dat"})
    dir.Write(std::string("local/") + name, "");
  EXPECT_EQ(ReaderFilePath(local, "\\liblist.dat"), local + "/LIBLIST.dat");
}

TEST(ReaderFilePath, KeepsTheSeparatorsAsWritten) {
  TempDir dir;
  const std::string reader = dir.MakeDirs("R");
  dir.MakeDirs("R/Local");
  EXPECT_EQ(ReaderFilePath(reader, "\\local"), reader + "/Local");
  // The directory's own separator and the one that begins the name both stay, hence "//".
  EXPECT_EQ(ReaderFilePath(reader + "/", "\\local"), reader + "//Local");
  EXPECT_EQ(ReaderFilePath(reader, "\\local\\new\\"), reader + "/Local/new/");
  // An empty directory is the root, as "\local" names it on the current drive.
  EXPECT_EQ(ReaderFilePath("", "\\shelvix-no-such-folder"), "/shelvix-no-such-folder");
}

TEST(ReaderPathMapper, UsesThePrefixHoldingTheReaderOrDriveZ) {
  TempDir dir;
  WinePrefix wine(dir);
  const std::string reader = dir.MakeDirs("wine/drive_c/SSReader");
  const auto inPrefix = ReaderPathMapper(reader);
  // This folder lies under "/" too, but the longer target of D: is preferred to Z:.
  EXPECT_EQ(inPrefix(wine.DriveD() + "/books/A"), "D:\\books\\A");
  EXPECT_EQ(inPrefix(wine.DriveC() + "/A"), "C:\\A");
  EXPECT_EQ(inPrefix("/srv/A"), "Z:\\srv\\A");
  // This reader lies in no prefix, so every path is given through Z:, as it also is for an empty
  // reader directory.
  const auto outside = ReaderPathMapper(dir.MakeDirs("elsewhere/SSReader"));
  EXPECT_EQ(outside("/data/books/A"), "Z:\\data\\books\\A");
  EXPECT_EQ(ReaderPathMapper("")("/data/A"), "Z:\\data\\A");
}

TEST(NativePathOfTypedPath, ReadsDrivePathsThroughTheReadersPrefixElseTheDefaultOne) {
  // The reader's prefix, and the default one ($WINEPREFIX, made last), whose
  // drive C: holds the same folders in other spellings.
  TempDir readerDir;
  WinePrefix readerWine(readerDir);
  readerDir.MakeDirs("wine/drive_c/SSReader/local");
  TempDir dir;
  WinePrefix wine(dir);
  dir.MakeDirs("wine/drive_c/SSReader/Local");
  const std::string ownC = readerWine.DriveC();
  const std::string ownReader = ownC + "/SSReader";
  const struct {
    const char* typed;
    std::string reader;
    std::string native;
  } cases[] = {
      {"C:\\SSReader\\local", ownReader, ownC + "/SSReader/local"},
      {"c:\\ssreader\\LOCAL\\", ownReader, ownC + "/SSReader/local/"},
      {"C:/SSReader/local", ownReader, ownC + "/SSReader/local"},
      {"C:", ownReader, ownC},
      // No reader directory, or one in no prefix: the default prefix.
      {"C:\\ssreader\\local", "", wine.DriveC() + "/SSReader/Local"},
      {"C:\\SSReader\\local", dir.MakeDirs("plain/SSReader"), wine.DriveC() + "/SSReader/Local"},
      {"D:\\books", "", wine.DriveD() + "/books"},
      // A drive the prefix lacks names nothing that exists.
      {"Q:\\books", ownReader, "Q:/books"},
      // Native paths, and texts that are no drive path, stay as typed.
      {"/srv/books", ownReader, "/srv/books"},
      {"books\\a", ownReader, "books\\a"},
      {"C:books", ownReader, "C:books"},
      {"1:\\x", ownReader, "1:\\x"},
      {"", ownReader, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NativePathOfTypedPath(c.typed, c.reader), c.native) << c.typed << " " << c.reader;
  }
}

TEST(NativePathOfTypedPath, ReadsBackTheZDriveUrlsOfABookInNoPrefix) {
  // A catalog written where no prefix maps the books names them through Z:,
  // the root; a check of it on the same machine must find them again.
  TempDir dir;
  const std::string book = dir.MakeDirs("books/A");
  test::ScopedEnvironment noPrefix("WINEPREFIX", dir / "no-prefix");
  const std::string url = ReaderPathMapper("")(book);
  EXPECT_EQ(NativePathOfTypedPath(url, ""), book);
}

#else
SHELVIX_WINE_PREFIX_CASES_SKIPPED_ON_WINDOWS(WinePaths)
#endif

}  // namespace
}  // namespace shelvix::platform
