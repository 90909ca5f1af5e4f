#pragma once
// Folders made so that a file saved into them survives a power cut.

#include <string>

namespace shelvix {

// Makes `folder` and each missing folder above it, then makes the entry of
// each durable in its parent up to the root, since the folders above may
// have been made just before too. Nothing is done for a folder that exists,
// so the few flushes cost nothing that counts. Throws
// Error("Cannot create directory ...") with the system's reason.
void MakeDurableFolder(const std::string& folder);

}  // namespace shelvix
