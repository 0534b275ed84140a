#include "server/journaled_files.h"

#include <algorithm>
#include <cstring>

namespace qta::server {

using Pending = JournaledFiles::Pending;

namespace {

// Enters bytes into the held-back ranges, joining those that they overlap. Ranges that only touch stay apart,
// so that records appended one after the other are not copied again and again.
void hold_back(std::map<std::uint64_t, std::string>& ranges, std::uint64_t offset, std::string_view bytes) {
  std::uint64_t start = offset;
  std::uint64_t end = offset + bytes.size();
  auto first = ranges.upper_bound(offset);
  if (first != ranges.begin()) {
    const auto before = std::prev(first);
    if (before->first + before->second.size() > offset) first = before;
  }
  auto last = first;
  while (last != ranges.end() && last->first < end) {
    start = std::min(start, last->first);
    end = std::max(end, last->first + last->second.size());
    ++last;
  }
  std::string joined(end - start, '\0');
  for (auto range = first; range != last; ++range)
    joined.replace(range->first - start, range->second.size(), range->second);
  joined.replace(offset - start, bytes.size(), bytes);
  ranges.erase(first, last);
  ranges.emplace(start, std::move(joined));
}

void cut_ranges(std::map<std::uint64_t, std::string>& ranges, std::uint64_t size) {
  for (auto range = ranges.lower_bound(size); range != ranges.end();) range = ranges.erase(range);
  if (ranges.empty()) return;
  auto& [offset, bytes] = *std::prev(ranges.end());
  if (offset + bytes.size() > size) bytes.resize(size - offset);
}

bool needs_latch(const OpenMode& mode) {
  return mode.guard == Guard::by_caller && mode.sharing != Sharing::deny_all;
}

}  // namespace

// A file opened through JournaledFiles.
class JournaledFile final : public File {
 public:
  JournaledFile(JournaledFiles& owner, FileHandle real, std::string path, OpenMode mode, Pending* pending)
      : owner_(owner), real_(std::move(real)), path_(std::move(path)), mode_(mode), pending_(pending) {}
  ~JournaledFile() override { static_cast<void>(close()); }

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    Pending* pending = current();
    if (pending == nullptr || !pending->written()) return real_->read_at(offset, buffer);
    const auto count = real_->read_at(offset, buffer);
    if (!count) return count;
    // What the change cut off the file is gone even where the file is longer now.
    std::size_t real_part = *count;
    if (pending->cut_to)
      real_part = static_cast<std::size_t>(
          std::min<std::uint64_t>(real_part, *pending->cut_to > offset ? *pending->cut_to - offset : 0));
    const std::uint64_t length =
        pending->size > offset ? std::min<std::uint64_t>(buffer.size(), pending->size - offset) : 0;
    if (length > real_part) std::memset(buffer.data() + real_part, 0, length - real_part);
    const std::uint64_t end = offset + length;
    auto range = pending->ranges.upper_bound(offset);
    if (range != pending->ranges.begin()) --range;
    for (; range != pending->ranges.end() && range->first < end; ++range) {
      const std::uint64_t from = std::max(offset, range->first);
      const std::uint64_t to = std::min(end, range->first + range->second.size());
      if (from < to)
        std::memcpy(buffer.data() + (from - offset), range->second.data() + (from - range->first), to - from);
    }
    return static_cast<std::size_t>(length);
  }

  DosError write_at(std::uint64_t offset, std::string_view bytes) override {
    if (!owner_.in_change()) return real_->write_at(offset, bytes);
    if (mode_.access != Access::read_write) return DosError::access_denied;
    Pending& pending = touch();
    owner_.before_writing(pending);
    hold_back(pending.ranges, offset, bytes);
    pending.size = std::max<std::uint64_t>(pending.size, offset + bytes.size());
    return DosError::none;
  }

  DosResult<std::uint64_t> size() override {
    Pending* pending = current();
    if (pending == nullptr || !pending->written()) return real_->size();
    return pending->size;
  }

  DosError resize(std::uint64_t size) override {
    if (!owner_.in_change()) return real_->resize(size);
    if (mode_.access != Access::read_write) return DosError::access_denied;
    Pending& pending = touch();
    owner_.before_writing(pending);
    if (size < pending.size) {
      pending.cut_to = std::min(pending.cut_to.value_or(size), size);
      cut_ranges(pending.ranges, size);
    }
    pending.size = size;
    pending.resized = true;
    return DosError::none;
  }

  DosResult<DateTime> modified() override { return real_->modified(); }
  DosError set_modified(const DateTime& time) override { return real_->set_modified(time); }

  DosError lock(std::uint64_t offset, std::uint64_t length) override {
    if (Pending* pending = current()) {
      auto& unlocked = pending->unlocked;
      if (const auto found = std::find(unlocked.begin(), unlocked.end(), std::pair{offset, length});
          found != unlocked.end()) {
        unlocked.erase(found);
        return DosError::none;
      }
    }
    const DosError error = real_->lock(offset, length);
    // Whoever held the lock may have died while it wrote a change: complete that before anything is read
    // under the lock.
    if (error == DosError::lock_violation) {
      refused_ = {offset, length};
    } else if (!failed(error) && refused_ == std::pair{offset, length}) {
      refused_.reset();
      // The lock is held either way; a journal that cannot be held now is made whole by the next change.
      static_cast<void>(owner_.settle());
    }
    return error;
  }
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    if (!owner_.in_change()) return real_->unlock(offset, length);
    touch().unlocked.emplace_back(offset, length);
    return DosError::none;
  }

  // Writes within a change reach the file only when it commits, under a latch of its own.
  DosError latch(LatchMode mode) override {
    if (mode == LatchMode::exclusive && owner_.in_change()) {
      skipped_latch_ = true;
      return DosError::none;
    }
    return real_->latch(mode);
  }
  void unlatch() override {
    if (std::exchange(skipped_latch_, false)) return;
    real_->unlatch();
  }

  DosError reserve(std::uint64_t size) override { return real_->reserve(size); }
  DosError sync() override {
    if (owner_.in_change()) return DosError::none;
    return real_->sync();
  }

  DosError close() override {
    if (!real_) return DosError::none;
    if (Pending* pending = current()) {
      pending->parked = std::move(real_);
      return DosError::none;
    }
    const FileHandle real = std::move(real_);
    return real->close();
  }

 private:
  // This handle's part in the change that is going on, if it has one.
  Pending* current() const {
    return owner_.in_change() && change_ == owner_.change_number_ ? pending_ : nullptr;
  }

  Pending& touch() {
    if (current() == nullptr) {
      pending_ = &owner_.pending_for(*real_, path_, mode_);
      change_ = owner_.change_number_;
    }
    return *pending_;
  }

  JournaledFiles& owner_;
  FileHandle real_;
  std::string path_;
  OpenMode mode_;
  Pending* pending_;
  std::uint64_t change_ = 0;
  bool skipped_latch_ = false;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> refused_;

  friend class JournaledFiles;
};

JournaledFiles::~JournaledFiles() {
  if (in_change()) {
    depth_ = 1;
    abort();
  }
}

Pending& JournaledFiles::pending_for(File& file, const std::string& path, OpenMode mode) {
  auto& pending = pending_.emplace_back(std::make_unique<Pending>());
  pending->path = path;
  pending->mode = mode;
  pending->file = &file;
  const auto size = file.size();
  pending->size = pending->first_size = size ? *size : 0;
  return *pending;
}

DosResult<FileHandle> JournaledFiles::wrap(DosResult<FileHandle> opened, std::string_view path,
                                           OpenMode mode) {
  if (!opened) return opened;
  auto full = files_.full_path(path);
  std::string name = full ? *std::move(full) : std::string(path);
  return FileHandle(
      std::make_unique<JournaledFile>(*this, std::move(*opened), std::move(name), mode, nullptr));
}

DosResult<FileHandle> JournaledFiles::open(std::string_view path, OpenMode mode) {
  if (in_change()) {
    // A handle that was closed within the change still holds its writes and its locks: take it up again.
    const auto full = files_.full_path(path);
    for (const auto& pending : pending_) {
      if (pending->parked && full && pending->path == *full) {
        auto file = std::make_unique<JournaledFile>(*this, std::move(pending->parked), pending->path,
                                                    pending->mode, pending.get());
        file->change_ = change_number_;
        return FileHandle(std::move(file));
      }
    }
  }
  return wrap(files_.open(path, mode), path, mode);
}

DosResult<FileHandle> JournaledFiles::create(std::string_view path, Creation creation, Sharing sharing,
                                             Guard guard) {
  if (creation == Creation::replace_existing && files_.exists(path)) {
    if (const DosError error = checkpoint(); failed(error)) return error;
  }
  auto created = files_.create(path, creation, sharing, guard);
  // A change may soon name the file, and must find it again after a power cut.
  if (created) {
    if (const DosError error = files_.sync_file(path); failed(error)) return error;
  }
  return wrap(std::move(created), path, {Access::read_write, sharing, guard});
}

DosResult<FileSystem::TemporaryFile> JournaledFiles::create_unique(std::string_view directory) {
  auto made = files_.create_unique(directory);
  if (!made) return made;
  auto wrapped =
      wrap(std::move(made->file), made->path, {Access::read_write, Sharing::deny_all, Guard::automatic});
  if (!wrapped) return wrapped.error();
  return TemporaryFile{made->path, std::move(*wrapped)};
}

DosError JournaledFiles::remove(std::string_view path) {
  if (const DosError error = checkpoint(); failed(error)) return error;
  return files_.remove(path);
}

DosError JournaledFiles::rename(std::string_view from, std::string_view to) {
  if (const DosError error = checkpoint(); failed(error)) return error;
  return files_.rename(from, to);
}

DosError JournaledFiles::replace(std::string_view from, std::string_view to) {
  if (const DosError error = checkpoint(); failed(error)) return error;
  return files_.replace(from, to);
}

DosResult<DirectoryEntry> JournaledFiles::describe(std::string_view path) {
  auto entry = files_.describe(path);
  if (!entry || !in_change()) return entry;
  const auto full = files_.full_path(path);
  for (const auto& pending : pending_) {
    if (full && pending->path == *full && pending->written()) entry->size = pending->size;
  }
  return entry;
}

DosError JournaledFiles::settle() {
  const ChangeJournal::Hold hold(journal_);
  return hold.error();
}

DosError JournaledFiles::checkpoint() {
  const ChangeJournal::Hold hold(journal_);
  if (failed(hold.error())) return hold.error();
  return journal_.checkpoint();
}

// A change begins with the journal made whole, so that it never builds on half of a dead station's change.
void JournaledFiles::begin() {
  if (depth_++ == 0) {
    ++change_number_;
    static_cast<void>(settle());
  } else {
    savepoints_.push_back({.pending_count = pending_.size()});
  }
}

void JournaledFiles::before_writing(Pending& pending) {
  if (savepoints_.empty()) return;
  Savepoint& savepoint = savepoints_.back();
  const bool older =
      std::any_of(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(savepoint.pending_count),
                  [&](const auto& each) { return each.get() == &pending; });
  if (older && !savepoint.saved.contains(&pending))
    savepoint.saved.emplace(&pending, Written{pending.size, pending.cut_to, pending.resized, pending.ranges});
}

// The locks that were given up stay given up: the engine no longer counts them as its own.
void JournaledFiles::roll_back(Savepoint& savepoint) {
  for (auto& [pending, written] : savepoint.saved) {
    pending->size = written.size;
    pending->cut_to = written.cut_to;
    pending->resized = written.resized;
    pending->ranges = std::move(written.ranges);
  }
  for (std::size_t index = savepoint.pending_count; index < pending_.size(); ++index) {
    Pending& pending = *pending_[index];
    pending.size = pending.first_size;
    pending.cut_to.reset();
    pending.resized = false;
    pending.ranges.clear();
  }
}

DosError JournaledFiles::commit() {
  if (depth_ == 0) return DosError::invalid_function;
  if (depth_ > 1) {
    --depth_;
    // What the outer change must take back if it is given up, it now learns from this one.
    Savepoint inner = std::move(savepoints_.back());
    savepoints_.pop_back();
    if (!savepoints_.empty()) {
      for (auto& [saved_pending, written] : inner.saved) {
        Pending* const pending = saved_pending;
        const bool older =
            std::any_of(pending_.begin(),
                        pending_.begin() + static_cast<std::ptrdiff_t>(savepoints_.back().pending_count),
                        [&](const auto& each) { return each.get() == pending; });
        if (older) savepoints_.back().saved.try_emplace(pending, std::move(written));
      }
    }
    return DosError::none;
  }
  DosError error = DosError::none;
  const bool written =
      std::any_of(pending_.begin(), pending_.end(), [](const auto& p) { return p->written(); });
  if (written) {
    // Room first: a full disk must stop the change before anything of it is made.
    for (const auto& pending : pending_) {
      if (pending->written() && pending->size > pending->first_size)
        error = pending->file->reserve(pending->size);
      if (failed(error)) break;
    }
    if (!failed(error)) {
      ChangeJournal::Hold hold(journal_);
      error = hold.error();
      if (!failed(error)) error = write_to_files(hold);
    }
    if (written_unfinished_) {
      // The change is made, but a file refused part of it: try once more, as the next station would.
      written_unfinished_ = false;
      error = settle();
    }
  }
  finish();
  return error;
}

DosError JournaledFiles::write_to_files(ChangeJournal::Hold& /*hold*/) {
  ChangeRecord record;
  for (const auto& pending : pending_) {
    if (!pending->written()) continue;
    FileAfterChange& file = record.emplace_back();
    file.path = pending->path;
    file.cut_to = pending->cut_to;
    file.ranges.assign(pending->ranges.begin(), pending->ranges.end());
    if (pending->resized) file.final_size = pending->size;
  }
  if (const DosError error = journal_.append(record); failed(error)) return error;
  written_unfinished_ = true;

  // The change is made. A failure from here on leaves it to be written again by whoever holds the journal
  // next, this station included.
  std::size_t index = 0;
  for (const auto& pending : pending_) {
    if (!pending->written()) continue;
    File& file = *pending->file;
    DosError error = DosError::none;
    if (needs_latch(pending->mode)) {
      const Latch latch(file, LatchMode::exclusive);
      error = failed(latch.error()) ? latch.error() : apply_change(file, record[index]);
    } else {
      error = apply_change(file, record[index]);
    }
    if (failed(error)) return error;
    ++index;
  }
  journal_.written();
  written_unfinished_ = false;
  if (journal_.large()) static_cast<void>(journal_.checkpoint());
  return DosError::none;
}

void JournaledFiles::abort() {
  if (depth_ == 0) return;
  if (depth_ > 1) {
    --depth_;
    roll_back(savepoints_.back());
    savepoints_.pop_back();
    return;
  }
  finish();
}

// Gives up the locks that the change kept, and the handles that were closed within it.
void JournaledFiles::finish() {
  depth_ = 0;
  savepoints_.clear();
  std::vector<std::unique_ptr<Pending>> ending = std::move(pending_);
  pending_.clear();
  for (const auto& pending : ending) {
    for (const auto& [offset, length] : pending->unlocked)
      static_cast<void>(pending->file->unlock(offset, length));
    if (pending->parked) static_cast<void>(pending->parked->close());
  }
}

}  // namespace qta::server
