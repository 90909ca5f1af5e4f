#pragma once
// The way back: a backup put in place of a file.

#include <string>

#include "platform/error.h"

namespace shelvix {

// A file given as a backup without a record of its original beside it.
class NotABackup : public Error {
 public:
  using Error::Error;
};

// Puts the backup at `backupPath` back in place of `to`, by default the file
// it was taken of, which is itself backed up first; returns the file
// replaced. Throws Error when the backup cannot be read, when no `to` is
// given and the file is not a backup (NotABackup),
// or when the file cannot be replaced.
std::string RestoreBackup(const std::string& backupPath, const std::string& to = {});

}  // namespace shelvix
