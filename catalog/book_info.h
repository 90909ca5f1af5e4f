#pragma once
// Each book folder's bookinfo.dat: its title and page count kept in step
// with the folder.

#include <string>
#include <string_view>

#include "library/string_list.h"

namespace shelvix {

// Sets the value of the first line "name=..." whose name matches without
// regard to letter case (blanks count); appends the line when none does.
// Section lines are not looked at.
void SetValue(StringList& lines, std::string_view name, std::string_view value);

// The five lines of a new book information file.
StringList NewBookInfoLines(std::string_view bookName, long long pageCount);

// Creates or updates directory/name/bookinfo.dat. Throws the line file
// errors.
void UpdateBookInfo(const std::string& directory, const std::string& name, long long pageCount);

}  // namespace shelvix
