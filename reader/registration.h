#pragma once
// Registering a catalog as the reader's library "书目整理".

#include <string>

#include "platform/message_box.h"

namespace shelvix {

// Copies the catalog at `catalogPath` into readerDirectory/local/书目整理/
// with its field list and category tree, and makes "书目整理" the last line
// of the library list. A missing local library or an uncreatable category
// folder is told by a notice and ends the registration normally; file errors
// are thrown.
void AddToReader(const std::string& readerDirectory, const std::string& catalogPath,
                 MessageBoxes& messages);

}  // namespace shelvix
