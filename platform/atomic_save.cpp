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
// then leave the file half written. The folder does not change, so the
// file's own flush is all the durability there is to have.
void WriteInPlace(SaveSteps& steps, const std::string& requestedPath, std::string_view bytes) {
  if (const int code = steps.OpenInPlace()) throw CannotCreateFileError(requestedPath, code);
  const auto size = static_cast<long long>(bytes.size());
  const bool written = steps.Reserve(size) == 0 && steps.Write(bytes) == 0 &&
                       steps.Truncate(size) == 0 && steps.Flush() == 0;
  const bool closed = steps.Close() == 0;
  if (!written || !closed) throw StreamWriteError();
}

}  // namespace

PreparedSave::PreparedSave(const std::string& path, std::string_view bytes, Durability durability)
    : steps_(std::make_unique<SaveSteps>(path)),
      requestedPath_(path),
      bytes_(bytes),
      durability_(durability) {
  if (const int code = steps_->Refusal()) throw CannotCreateFileError(path, code);
  if (const int code = steps_->CreateTemporary()) {
    if (steps_->exists() && WriteInPlaceInstead(ClassifySaveError(code))) {
      inPlace_ = true;
      return;
    }
    throw CannotCreateFileError(path, code);
  }
  // On the way out by an error the steps close and remove the temporary file.
  if (steps_->Write(bytes) != 0) throw StreamWriteError();
  if (const int code = steps_->KeepAttributes()) throw CannotCreateFileError(path, code);
  // Flushed before the rename, which a file system may carry out first.
  if (steps_->Flush() != 0) throw StreamWriteError();
  if (steps_->Close() != 0) throw StreamWriteError();
}

PreparedSave::~PreparedSave() = default;

void PreparedSave::Commit() {
  if (inPlace_) {
    WriteInPlace(*steps_, requestedPath_, bytes_);
    return;
  }
  const bool flushNow = durability_ == Durability::kFlushToDisk;
  if (const int code = steps_->ReplaceTargetWithTemporary(flushNow)) {
    steps_->RemoveTemporary();
    if (steps_->exists() && ClassifySaveError(code) == SaveFailure::kMountedOver) {
      WriteInPlace(*steps_, requestedPath_, bytes_);
      return;
    }
    throw CannotCreateFileError(requestedPath_, code);
  }
  if (flushNow) {
    steps_->FlushFolder();
  } else {
    steps_->DeferFlush();
  }
}

void ReplaceFileContents(const std::string& path, std::string_view bytes, Durability durability) {
  PreparedSave save(path, bytes, durability);
  save.Commit();
}

}  // namespace shelvix::platform
