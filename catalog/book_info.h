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
  // The path was chosen from a listing of the book folder just made, which
  // removed our stale temporary files there: its save lists it no more.
  bool folderListed = false;
  bool exists = false;
  std::string bytes;  // as read
  StringList lines;
  std::exception_ptr failure;  // an existing file that could not be read
};

// Reads bookFolder/bookinfo.dat; an error reading it is kept, not thrown.
// `listed`: the names of the folder's entries equal to "bookinfo.dat" but
// for case, from a listing just made, which then picks the file the reader
// opens instead of a listing of its own.
BookInfoFile ReadBookInfo(const std::string& bookFolder,
                          const std::optional<StringList>& listed = std::nullopt);

// What a book's bookinfo.dat is to hold for the book `name` of `pageCount`
// pages: the file's lines with the title and page count set, or the lines
// of a new file.
struct BookInfoUpdate {
  std::string path;
  StringList lines;
  std::optional<std::string> bytes;  // none when the file holds them already
  bool folderListed = false;         // as BookInfoFile's
};

// From the file as read before; throws the error of that reading.
BookInfoUpdate PlanBookInfoUpdate(BookInfoFile file, const std::string& name, long long pageCount);

}  // namespace shelvix
