// shelvix.exe as Windows sees it before it runs: its version, its icon and
// the manifest that asks for common controls 6 and per-monitor DPI.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Keeps everything up to and including the last backslash of the running test's own path, so
// shelvix.exe must sit in the same folder: C:\out\tests.exe gives C:\out\shelvix.exe.
std::wstring ProgramPath() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"shelvix.exe";
}

TEST(ProgramResources, VersionIsTheProjectsAsFourNumbers) {
  const std::wstring path = ProgramPath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The pointer returned leads into data, so data must outlive info, and likewise text below.
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
  // The project's version, from CMake: major, minor, patch.
  constexpr WORD kVersion[] = {SHELVIX_VERSION_NUMBERS};
  // MAKELONG takes the low word first, so the minor number comes before the major. Version 1.2.3
  // gives 0x00010002 here and 0x00030000 in the LS half, whose low word is the fourth number, 0.
  EXPECT_EQ(info->dwFileVersionMS, MAKELONG(kVersion[1], kVersion[0]));
  EXPECT_EQ(info->dwFileVersionLS, MAKELONG(0, kVersion[2]));
  EXPECT_EQ(info->dwProductVersionMS, MAKELONG(kVersion[1], kVersion[0]));
  EXPECT_EQ(info->dwProductVersionLS, MAKELONG(0, kVersion[2]));
  wchar_t* text = nullptr;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\080404b0\\ProductVersion",
                             reinterpret_cast<void**>(&text), &length));
  EXPECT_STREQ(text, L"" SHELVIX_VERSION L".0");
}

TEST(ProgramResources, IconAndManifestForCommonControlsSixAndPerMonitorDpi) {
  // Loaded as data, the program's resources can be read without running its code or resolving its
  // imports.
  HMODULE program = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(program);
  EXPECT_TRUE(FindResourceW(program, MAKEINTRESOURCEW(1), RT_GROUP_ICON));
  HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_TRUE(manifest);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, manifest)));
  // Resource bytes carry no terminating null, so the length must come from SizeofResource.
  const std::string text(bytes, SizeofResource(program, manifest));
  // This matches literal text: reordering the attributes or changing the spacing between them in
  // the manifest fails the test.
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
  FreeLibrary(program);
}

}  // namespace
