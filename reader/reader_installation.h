#pragma once
// Where the reader is installed, as it recorded it in the registry.

#include <string>

namespace shelvix {

// The reader's installation directory as it recorded it in the registry.
struct RecordedReader {
  std::string path;  // a native path; empty when none is recorded or it cannot be reached
  // Why a recorded path cannot be reached (under Wine, a drive the prefix
  // does not map), as the user is told it; empty otherwise.
  std::string problem;
};

// Throws Error("Invalid data type for 'Path'") when the recorded value is not
// a string.
RecordedReader FindRecordedReader();

// FindRecordedReader().path.
std::string GetReaderPath();

}  // namespace shelvix
