#pragma once
// A Win32 handle that closes itself.

#include <windows.h>

#include <memory>

namespace shelvix::platform {

struct HandleCloser {
  void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Takes a handle as CreateFileW returns it: INVALID_HANDLE_VALUE is none.
inline Handle OpenHandle(HANDLE h) { return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

}  // namespace shelvix::platform
