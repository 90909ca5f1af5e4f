// How a save is put together from the platform's steps, and what each
// failure means: the same on every platform.

#include "platform/atomic_save.h"

#include "platform/atomic_save_steps.h"
#include "platform/error.h"

namespace shelvix::platform {
namespace {

// The folder refuses a new entry, but the file itself may still take the
// new bytes; a failing device or a read-only medium would fail in place too,
// or worse, half way.
bool WriteInPlaceInstead(SaveFailure failure) {
  return failure == SaveFailure::kNoRoom || failure == SaveFailure::kAccessDenied;
}

// The room for the new bytes is taken first, so that a full disk fails
// before the old bytes are touched; only an error of the device itself can
// then leave the file half written.
void WriteInPlace(SaveSteps& steps, const std::string& requestedPath, std::string_view bytes,
                  Durability durability) {
  if (const int code = steps.OpenInPlace()) throw CannotCreateFileError(requestedPath, code);
  const auto size = static_cast<long long>(bytes.size());
  const bool written = steps.Reserve(size) == 0 && steps.Write(bytes) == 0 &&
                       steps.Truncate(size) == 0 &&
                       (durability != Durability::kFlushToDisk || steps.Flush() == 0);
  const bool closed = steps.Close() == 0;
  if (!written || !closed) throw StreamWriteError();
  if (durability == Durability::kBatched) steps.DeferFlush();
}

}  // namespace

void ReplaceFileContents(const std::string& requestedPath, std::string_view bytes,
                         Durability durability) {
  SaveSteps steps(requestedPath);
  if (const int code = steps.Refusal()) throw CannotCreateFileError(requestedPath, code);

  if (const int code = steps.CreateTemporary()) {
    if (steps.exists() && WriteInPlaceInstead(ClassifySaveError(code))) {
      WriteInPlace(steps, requestedPath, bytes, durability);
      return;
    }
    throw CannotCreateFileError(requestedPath, code);
  }
  // On the way out by an error the steps close and remove the temporary file.
  if (steps.Write(bytes) != 0) throw StreamWriteError();
  if (const int code = steps.KeepAttributes()) throw CannotCreateFileError(requestedPath, code);
  if (durability == Durability::kFlushToDisk && steps.Flush() != 0) throw StreamWriteError();
  if (steps.Close() != 0) throw StreamWriteError();

  if (const int code = steps.ReplaceTargetWithTemporary(durability == Durability::kFlushToDisk)) {
    steps.RemoveTemporary();
    if (steps.exists() && ClassifySaveError(code) == SaveFailure::kMountedOver) {
      WriteInPlace(steps, requestedPath, bytes, durability);
      return;
    }
    throw CannotCreateFileError(requestedPath, code);
  }
  if (durability == Durability::kFlushToDisk) {
    steps.FlushFolder();
  } else {
    steps.DeferFlush();
  }
}

}  // namespace shelvix::platform
