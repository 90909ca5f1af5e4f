#pragma once
// Names as Windows compares and orders them: without regard to case, the
// case of every letter folded by the system's upper-case tables.

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace shelvix {

// The text two names share exactly when platform::NamesEqualIgnoringCase
// holds for them: the key to look names up by as Windows matches them.
std::string NameKeyIgnoringCase(std::string_view name);
// The same, appended to `out`.
void AppendNameKeyIgnoringCase(std::string& out, std::string_view name);

// A hash of the name that is the same for names that
// platform::NamesEqualIgnoringCase holds for, without making their keys:
// for tables of many names.
std::size_t NameHashIgnoringCase(std::string_view name);

// NTFS order: by the upper-cased UTF-16 code units, names equal but for case
// by their bytes, so the order is total.
void SortLikeNtfs(std::vector<platform::DirEntry>& entries);
void SortLikeNtfs(std::vector<std::string>& names);

// The entry of a folder that Windows opens for `name`, among `entries`
// (names the folder holds; others may be among them): `name` itself where
// it is there, else the first in NTFS order of those equal to it but for
// case, else `name`, for a new file.
std::string SpellingIgnoringCase(std::string_view name, std::vector<std::string> entries);

// The order a walk visits the subfolders of one folder: NTFS order on
// POSIX, where file systems list names in no useful order; on Windows the
// file system's own, which NTFS already keeps sorted.
void SortInWalkOrder(std::vector<std::string>& names);

}  // namespace shelvix
