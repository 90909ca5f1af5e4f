#pragma once
// Lines saved raw, with no backup: for the tests and tools that make the
// files they read. Fenced (cmake/layers.cmake): no layer above formats/ can
// include it, since there a catalog or a reader's file is replaced only
// through backups/replace.h.

#include <string>

#include "formats/string_list.h"

namespace shelvix {

// Throws Error("Cannot create file ...") or Error("Cannot write file ..."); a
// failed save leaves the old file as it was.
void SaveLines(const StringList& lines, const std::string& path);

}  // namespace shelvix
