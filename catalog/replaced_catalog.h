#pragma once
// A catalog the Start command is about to replace, read once before the
// walk: the edits the user made in it, the books the shrink check counts and
// the bytes its backup keeps all come from this one reading.

#include <optional>
#include <string>

#include "formats/string_list.h"
#include "platform/fs.h"

namespace shelvix {

struct ReplacedCatalog {
  std::string path;
  std::optional<std::string> bytes;          // none: no file is there
  StringList lines;                          // decoded from bytes by Decode
  std::optional<platform::FileStamp> stamp;  // the file's when it was read

  // The bytes read, when the file still holds them (as far as its stamp
  // tells): what its backup keeps. Null when another program changed it
  // since, or no file was there, so that the backup reads what is there now.
  const std::string* BytesIfUnchanged() const;
  // Fills `lines`; a reading without them is the cheaper one when they are
  // needed only once the walk is done.
  void Decode();
};

// Reads the bytes, not yet the lines. Throws Error("Cannot open file ...")
// when something is at `path` that cannot be read, a folder too: it could
// not be backed up, and edits in it would be lost unseen, so the run ends
// before anything is written.
ReplacedCatalog ReadReplacedCatalog(const std::string& path);

}  // namespace shelvix
