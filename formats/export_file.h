#pragma once
// Files written for other programs, a spreadsheet's CSV file: the one raw
// writer above formats/ besides the books' bookinfo.dat, and one that cannot
// replace a catalog, since it replaces only a file of its own kind.

#include <string>
#include <string_view>

namespace shelvix {

// Writes `bytes` to `path` when no file is there, or replaces the file
// there when it begins with `kindStart`, which every file of this kind
// begins with (the title row of its export). Any other file is left as it
// is and Error(`refusal`) thrown.
void ReplaceExportFile(const std::string& path, std::string_view bytes, std::string_view kindStart,
                       const std::string& refusal);

}  // namespace shelvix
