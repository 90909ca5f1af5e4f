#include "catalog/book_url.h"

#include <algorithm>

namespace shelvix {

std::string WineDriveZPath(const std::string& nativePath) {
  std::string url = "Z:" + nativePath;
  std::replace(url.begin(), url.end(), '/', '\\');
  return url;
}

BookUrlMapper DefaultBookUrlMapper() {
#ifdef _WIN32
  return [](const std::string& path) { return path; };
#else
  return WineDriveZPath;
#endif
}

}  // namespace shelvix
