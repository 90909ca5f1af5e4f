#pragma once
// Each book folder's bookinfo.dat: its title and page count kept in step
// with the folder.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "formats/string_list.h"

namespace shelvix {

// Sets the value of the first line "name=..." whose name matches without
// regard to letter case (blanks count); appends the line when none does.
// Section lines are not looked at.
void SetValue(StringList& lines, std::string_view name, std::string_view value);

// The value of the line SetValue would replace; none when no line holds the
// name.
std::optional<std::string_view> FindValue(const StringList& lines, std::string_view name);

// A book's bookinfo.dat, read once: ahead of the walk by a worker, and then
// updated or looked into by the walk.
struct BookInfoFile {
  std::string path;  // where it is, or is to be made
  bool exists = false;
  std::string bytes;  // as read
  StringList lines;
  std::exception_ptr failure;  // an existing file that could not be read
};

// Reads bookFolder/bookinfo.dat; an error reading it is kept, not thrown.
// `listed` false: the folder's listing, just read, holds no such name in
// any letter case, so none is looked for again.
BookInfoFile ReadBookInfo(const std::string& bookFolder, bool listed = true);

// What a book's bookinfo.dat is to hold for the book `name` of `pageCount`
// pages: the file's lines with the title and page count set, or the lines
// of a new file.
struct BookInfoUpdate {
  std::string path;
  StringList lines;
  std::optional<std::string> bytes;  // none when the file holds them already
};

// From the file as read before; throws the error of that reading.
BookInfoUpdate PlanBookInfoUpdate(BookInfoFile file, const std::string& name, long long pageCount);

}  // namespace shelvix
