#pragma once
// The codes each platform reports for the failures tests provoke, so that an
// expected message is platform::SystemErrorText(code) on either platform.

#ifndef _WIN32
#include <cerrno>
#endif

namespace shelvix::test {

#ifdef _WIN32
// Win32 error codes: <windows.h> stays inside the platform layer.
inline constexpr int kFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
inline constexpr int kFolderNotFound = 3;  // ERROR_PATH_NOT_FOUND
inline constexpr int kAccessDenied = 5;    // ERROR_ACCESS_DENIED
// Opening a folder as a file is refused like any access.
inline constexpr int kIsAFolder = kAccessDenied;
inline constexpr int kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
inline constexpr int kDeviceError = 1117;     // ERROR_IO_DEVICE
inline constexpr int kAlreadyExists = 183;    // ERROR_ALREADY_EXISTS
inline constexpr int kDiskFull = 112;         // ERROR_DISK_FULL
#else
inline constexpr int kFileNotFound = ENOENT;
inline constexpr int kFolderNotFound = ENOENT;
inline constexpr int kAccessDenied = EACCES;
inline constexpr int kIsAFolder = EISDIR;
inline constexpr int kDeviceError = EIO;
inline constexpr int kAlreadyExists = EEXIST;
inline constexpr int kDiskFull = ENOSPC;
#endif

}  // namespace shelvix::test
