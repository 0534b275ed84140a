/*
 * Wraps an open file so that its disk operations run through CriticalErrors::retrying(), which
 * repeats one that failed critically for as long as the handler answers retry. Each such operation
 * is passed as a lambda that calls the wrapped file; when wants_retry() says no, the last outcome
 * goes back to the caller. Locks, latches and the calls about sole use go straight to the wrapped
 * file. The wrapper also remembers whether anything may have been written since the last good
 * sync, and close() goes by that.
 */
#include "platform/host/critical_errors.h"

namespace qta::host {
namespace {

class WatchedFile final : public File {
 public:
  WatchedFile(FileHandle file, char drive, CriticalErrors& errors)
      : file_(std::move(file)), drive_(drive), errors_(errors) {}

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    return errors_.retrying(drive_, false, [&] { return file_->read_at(offset, buffer); });
  }
  // A retry writes all the bytes again at the same offset, so it does not matter how far the
  // failed attempt got.
  DosError write_at(std::uint64_t offset, std::string_view bytes) override {
    return changing([&] { return file_->write_at(offset, bytes); });
  }
  // Without this override, the loop in File would run here and put each piece to the handler by
  // itself. As it is, a retry starts over at `from`.
  DosError write_zeros(std::uint64_t from, std::uint64_t to) override {
    return changing([&] { return file_->write_zeros(from, to); });
  }
  DosResult<std::uint64_t> size() override {
    return errors_.retrying(drive_, false, [&] { return file_->size(); });
  }
  DosError resize(std::uint64_t size) override {
    return changing([&] { return file_->resize(size); });
  }
  DosResult<DateTime> modified() override {
    return errors_.retrying(drive_, false, [&] { return file_->modified(); });
  }
  DosError set_modified(const DateTime& time) override {
    return changing([&] { return file_->set_modified(time); });
  }
  DosError lock(std::uint64_t offset, std::uint64_t length) override { return file_->lock(offset, length); }
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    return file_->unlock(offset, length);
  }
  DosError latch(LatchMode mode) override { return file_->latch(mode); }
  void unlatch() override { file_->unlatch(); }
  DosResult<std::uint64_t> copy_from(File& source, std::uint64_t from, std::uint64_t to,
                                     std::uint64_t length) override {
    // Set by hand, since changing() returns a bare DosError and would lose the count of bytes. The
    // source may be a wrapper like this one, so the host is given the file beneath it.
    unsynced_ = true;
    return errors_.retrying(drive_, true,
                            [&] { return file_->copy_from(source.underlying(), from, to, length); });
  }
  File& underlying() override { return file_->underlying(); }
  std::uint64_t sole_use_stretch() override { return file_->sole_use_stretch(); }
  DosError start_using() override { return file_->start_using(); }
  std::uint64_t take_to_itself() override { return file_->take_to_itself(); }
  bool locks_kept_here() override { return file_->locks_kept_here(); }

  // Room that is made changes nothing that a sync would have to carry to the disk.
  DosError reserve(std::uint64_t size) override {
    return errors_.retrying(drive_, true, [&] { return file_->reserve(size); });
  }

  void start_writing_back(std::uint64_t offset, std::uint64_t length) override {
    file_->start_writing_back(offset, length);
  }
  DosError sync() override {
    return syncing([&] { return file_->sync(); });
  }
  DosError sync_data() override {
    return syncing([&] { return file_->sync_data(); });
  }
  // What else was written may still need a sync, so the file stays unsynced.
  DosError write_synced(std::uint64_t offset, std::string_view bytes) override {
    return changing([&] { return file_->write_synced(offset, bytes); });
  }

  // Closing cannot be tried twice, so whatever may fail is done first.
  DosError close() override {
    // Goes through the retrying sync() above, so the handler is asked while the file is still
    // open.
    const DosError sync_error = unsynced_ ? sync() : DosError::none;
    const DosError close_error = file_->close();
    // The wrapped file is closed even after a failed sync. The sync's error comes first: with
    // disk_full from the sync and none from the close, the caller gets disk_full.
    return failed(sync_error) ? sync_error : close_error;
  }

 private:
  template <class Operation>
  DosError syncing(Operation operation) {
    const DosError error = changing(operation);
    // changing() has just set the mark, and only success clears it. After a failed sync, close()
    // therefore syncs once more.
    unsynced_ = failed(error);
    return error;
  }

  template <class Operation>
  DosError changing(Operation operation) {
    // Set before the attempt, since a write that fails may still have changed part of the file.
    unsynced_ = true;
    return errors_.retrying(drive_, true, operation);
  }

  FileHandle file_;
  char drive_;
  CriticalErrors& errors_;
  bool unsynced_ = false;
};

}  // namespace

// The wrapper keeps a reference to this object, for its handler and its asking_ flag.
FileHandle CriticalErrors::watch(FileHandle file, char drive) {
  return std::make_unique<WatchedFile>(std::move(file), drive, *this);
}

// What fails inside the handler fails at once. The handler runs as a copy, since it may replace itself.
bool CriticalErrors::wants_retry(const CriticalError& error) {
  // With no handler, or while one is running, the error goes straight back to the caller.
  if (!handler_ || asking_) return false;
  // Clears the flag even when the handler aborts by throwing; left set, it would keep later errors
  // from the handler.
  struct Asking {
    bool& flag;
    ~Asking() { flag = false; }
  } const asking{asking_ = true};
  return CriticalErrorHandler(handler_)(error) == CriticalAnswer::retry;
}

}  // namespace qta::host
