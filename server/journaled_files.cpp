#include "server/journaled_files.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/endings.h"

namespace qta::server {

namespace {

// Gives up the locks that a change held on to, one call for each run of them that lie side by side: the
// leaves that a group of adds makes lie one after the other, and so do their locks. An unlock frees every
// byte of its range, so one over a run frees what the locks of the run held, no more.
void give_up_locks(File& file, std::vector<std::pair<std::uint64_t, std::uint64_t>>& locks) {
  std::sort(locks.begin(), locks.end());
  for (std::size_t first = 0; first < locks.size();) {
    const std::uint64_t offset = locks[first].first;
    std::uint64_t end = offset + locks[first].second;
    std::size_t next = first + 1;
    for (; next < locks.size() && locks[next].first <= end; ++next)
      end = std::max(end, locks[next].first + locks[next].second);
    static_cast<void>(file.unlock(offset, end - offset));
    first = next;
  }
}

// A commit whose record is on the disk goes on writing the change while a latch stays busy this long.
constexpr int completion_patience_milliseconds = 120'000;
// And tries this many times where the disk itself refused.
constexpr int completion_attempts = 3;

bool others_may_write(const OpenMode& mode) { return mode.sharing == Sharing::deny_none; }

// A change with fewer bytes than this is kept as it stands: reading its files to narrow it would cost more
// than the bytes that it saves.
constexpr std::size_t least_narrowed = 16 * 1024;
// Ranges nearer to each other than this are read in one piece, and no piece is longer than the most.
constexpr std::uint64_t widest_gap = 4096;
constexpr std::uint64_t longest_piece = 1024 * 1024;

std::size_t bytes_in(const ChangeRecord& record) {
  std::size_t bytes = 0;
  for (const FileAfterChange& file : record) {
    for (const auto& range : file.ranges) bytes += range.second.size();
  }
  return bytes;
}

// Unchanged bytes fewer than this stay within the part around them, since each part costs 12 bytes of record.
constexpr std::size_t fewest_unchanged = 32;

// The first place from `from` on where the range's bytes differ from `old`, whose first `comparable` bytes
// are in the file: any place beyond them differs. The range's end where none does. Eight bytes are compared
// at a time, since a change's record compares every byte that it writes.
std::size_t next_difference(std::string_view bytes, std::string_view old, std::size_t comparable,
                            std::size_t from) {
  std::size_t place = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; place + 8 <= comparable; place += 8) {
      std::uint64_t mine = 0;
      std::uint64_t theirs = 0;
      std::memcpy(&mine, bytes.data() + place, 8);
      std::memcpy(&theirs, old.data() + place, 8);
      if (mine != theirs) return place + static_cast<std::size_t>(std::countr_zero(mine ^ theirs)) / 8;
    }
  }
  for (; place < comparable; ++place) {
    if (bytes[place] != old[place]) return place;
  }
  return std::min(place, bytes.size());
}

// Adds to `parts` the parts of the range that differ from `old`, of which only the first `present` bytes
// are in the file: the bytes beyond them count as changed. A part ends where as many unchanged bytes follow
// as make a new part worth its 12 bytes of record.
void add_changed_parts(const std::pair<std::uint64_t, std::string>& range, std::string_view old,
                       std::size_t present, std::vector<std::pair<std::uint64_t, std::string_view>>& parts) {
  const std::string_view bytes = range.second;
  const std::size_t comparable = std::min(bytes.size(), present);
  for (std::size_t at = next_difference(bytes, old, comparable, 0); at < bytes.size();) {
    std::size_t end = at + 1;  // past the part's last changed byte
    std::size_t next = end;    // where the next part begins
    for (;;) {
      // Beyond the file every byte is changed; a changed byte, as most are where keys have moved, joins
      // the part at once; a run of unchanged bytes joins it only where a change follows soon enough.
      if (end >= comparable) {
        end = next = bytes.size();
        break;
      }
      if (bytes[end] != old[end]) {
        ++end;
        continue;
      }
      next = next_difference(bytes, old, comparable, end);
      if (next >= bytes.size() || next - end >= fewest_unchanged) break;
      end = next + 1;
    }
    parts.emplace_back(range.first + at, bytes.substr(at, end - at));
    at = next;
  }
}

// What the journal needs of a change to a file: only the bytes that it makes different. The others are
// already in the file as the records before it, or the last checkpoint, left them, and replaying the epoch
// in order puts them back; the change itself still writes its ranges whole. The file is read under its
// shared latch; a range that cannot be compared stays whole.
FileChangeView changed_bytes(File& file, const FileAfterChange& change) {
  FileChangeView view{.path = change.path, .cut_to = change.cut_to, .final_size = change.final_size};
  const auto& ranges = change.ranges;
  const Latch latch(file, LatchMode::shared);
  if (failed(latch.error())) {
    for (const auto& [offset, bytes] : ranges) view.ranges.emplace_back(offset, bytes);
    return view;
  }
  std::string old;
  for (std::size_t first = 0; first < ranges.size();) {
    const std::uint64_t start = ranges[first].first;
    std::uint64_t end = start + ranges[first].second.size();
    std::size_t last = first + 1;
    for (; last < ranges.size() && ranges[last].first <= end + widest_gap &&
           ranges[last].first + ranges[last].second.size() - start <= longest_piece;
         ++last)
      end = ranges[last].first + ranges[last].second.size();
    old.resize(static_cast<std::size_t>(end - start));
    const auto count = file.read_at(start, old);
    std::uint64_t present = count ? *count : 0;
    // Bytes that the change cuts off count as none.
    if (change.cut_to) present = std::min(present, *change.cut_to > start ? *change.cut_to - start : 0);
    for (std::size_t index = first; index < last; ++index) {
      const std::uint64_t at = ranges[index].first - start;
      const auto in_file = static_cast<std::size_t>(present > at ? present - at : 0);
      add_changed_parts(ranges[index], std::string_view(old).substr(static_cast<std::size_t>(at)), in_file,
                        view.ranges);
    }
    first = last;
  }
  return view;
}

CriticalAnswer fail_at_once(const CriticalError&) { return CriticalAnswer::fail; }

}  // namespace

// A file opened through JournaledFiles.
class JournaledFile final : public File {
 public:
  JournaledFile(JournaledFiles& owner, FileHandle real, std::string path, OpenMode mode,
                JournaledFiles::Part* part)
      : owner_(owner), real_(std::move(real)), path_(std::move(path)), mode_(mode), part_(part) {}
  ~JournaledFile() override { static_cast<void>(close()); }

  // Bytes that the change holds back are this station's own: reading them needs neither the file nor its
  // latch.
  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    const JournaledFiles::Pending* pending = held_back();
    if (pending == nullptr || !pending->written()) return read_real(offset, buffer);
    const std::uint64_t length =
        pending->size > offset ? std::min<std::uint64_t>(buffer.size(), pending->size - offset) : 0;
    const std::uint64_t end = offset + length;
    if (!JournaledFiles::holds_all(*pending, offset, end)) {
      const auto count = read_real(offset, buffer);
      if (!count) return count;
      // What the change cut off the file is gone even where the file is longer now.
      std::size_t real_part = *count;
      if (pending->cut_to)
        real_part = static_cast<std::size_t>(
            std::min<std::uint64_t>(real_part, *pending->cut_to > offset ? *pending->cut_to - offset : 0));
      if (length > real_part) std::memset(buffer.data() + real_part, 0, length - real_part);
    }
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
    if (!owner_.in_change()) return outside([&] { return real_->write_at(offset, bytes); });
    if (mode_.access != Access::read_write) return DosError::access_denied;
    touch();
    owner_.hold_back(holding_back(), offset, bytes);
    return DosError::none;
  }

  DosResult<std::uint64_t> size() override {
    const JournaledFiles::Pending* pending = held_back();
    if (pending == nullptr || !pending->written()) {
      if (!seen_whole_alone()) owner_.look_if_due();
      if (const DosError error = take_wanted_latch(); failed(error)) return error;
      owner_.looked_at_files();
      return owner_.stop_if_locks_lost(real_->size());
    }
    return pending->size;
  }

  DosError resize(std::uint64_t size) override {
    if (!owner_.in_change()) return outside([&] { return real_->resize(size); });
    if (mode_.access != Access::read_write) return DosError::access_denied;
    touch();
    owner_.cut(holding_back(), size);
    return DosError::none;
  }

  DosResult<DateTime> modified() override { return real_->modified(); }
  DosError set_modified(const DateTime& time) override { return real_->set_modified(time); }

  DosError lock(std::uint64_t offset, std::uint64_t length) override {
    if (JournaledFiles::Part* part = current()) {
      auto& unlocked = part->unlocked;
      if (const auto found = std::find(unlocked.begin(), unlocked.end(), std::pair{offset, length});
          found != unlocked.end()) {
        unlocked.erase(found);
        return DosError::none;
      }
    }
    const DosError error = owner_.stop_if_locks_lost(real_->lock(offset, length));
    // Whoever held the lock, or another lock of the same files, may have died while it wrote a change:
    // complete that before anything is read under the lock.
    if (!failed(error) && !seen_whole_alone()) owner_.look_at_journal();
    return error;
  }
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    if (!owner_.in_change()) return real_->unlock(offset, length);
    touch().unlocked.emplace_back(offset, length);
    return DosError::none;
  }

  // Writes within a change reach the file only when it commits, under a latch of its own. A shared latch is
  // taken only once something is read from the file itself.
  DosError latch(LatchMode mode) override {
    if (mode == LatchMode::shared) {
      wants_shared_ = true;
      return DosError::none;
    }
    if (owner_.in_change()) {
      skipped_latch_ = true;
      return DosError::none;
    }
    const DosError error = real_->latch(mode);
    if (!failed(error)) {
      latched_ = true;
      checked_ = false;
    }
    return error;
  }
  void unlatch() override {
    if (std::exchange(skipped_latch_, false)) return;
    if (std::exchange(wants_shared_, false)) {
      if (std::exchange(shared_taken_, false)) real_->unlatch();
      return;
    }
    latched_ = false;
    real_->unlatch();
  }

  DosError reserve(std::uint64_t size) override { return real_->reserve(size); }
  std::uint64_t sole_use_stretch() override { return real_->sole_use_stretch(); }
  DosError sync() override {
    if (owner_.in_change()) return DosError::none;
    const DosError error = real_->sync();
    if (!failed(error)) owner_.unsynced_.erase(path_);
    return error;
  }
  DosError sync_data() override {
    if (owner_.in_change()) return DosError::none;
    const DosError error = real_->sync_data();
    if (!failed(error)) owner_.unsynced_.erase(path_);
    return error;
  }

  DosError close() override {
    if (!real_) return DosError::none;
    if (JournaledFiles::Part* part = current()) {
      part->parked = std::move(real_);
      return DosError::none;
    }
    const FileHandle real = std::move(real_);
    const DosError error = real->close();
    if (!failed(error) && mode_.access == Access::read_write) owner_.unsynced_.erase(path_);
    return error;
  }

 private:
  DosError take_wanted_latch() {
    if (!wants_shared_ || shared_taken_) return DosError::none;
    if (const DosError error = owner_.stop_if_locks_lost(real_->latch(LatchMode::shared)); failed(error))
      return error;
    shared_taken_ = true;
    return DosError::none;
  }
  DosResult<std::size_t> read_real(std::uint64_t offset, std::span<char> buffer) {
    // Before the latch: the look may have to write a dead station's change into this very file.
    if (!seen_whole_alone()) owner_.look_if_due();
    if (const DosError error = take_wanted_latch(); failed(error)) return error;
    owner_.looked_at_files();
    return owner_.stop_if_locks_lost(real_->read_at(offset, buffer));
  }

  // What the change going on holds back for the file, if anything yet. Known to the handle once found, for
  // the change's whole length, since the change forgets none of it before it ends.
  JournaledFiles::Pending* held_back() {
    if (!owner_.in_change()) return nullptr;
    if (pending_ == nullptr || pending_change_ != owner_.change_number_) {
      pending_ = owner_.pending_of(path_);
      pending_change_ = owner_.change_number_;
    }
    return pending_;
  }
  JournaledFiles::Pending& holding_back() {
    if (JournaledFiles::Pending* pending = held_back()) return *pending;
    pending_ = &owner_.pending_for(*real_, path_, mode_);
    return *pending_;
  }

  // Whether the file is as the journal has it without a look: this handle has had it to itself, so that no
  // other station could read, write or lock it, since before the journal was last seen whole. Any change of
  // another station that names the file was then written before that look, or completed by it.
  bool seen_whole_alone() {
    const std::uint64_t stretch = real_->sole_use_stretch();
    if (stretch == 0) return false;
    if (stretch != alone_.stretch || alone_.trust != owner_.trust_)
      alone_ = {.stretch = stretch, .looks = owner_.looks_, .trust = owner_.trust_};
    return owner_.looks_ > alone_.looks;
  }

  // This handle's part in the change that is going on, if it has one.
  JournaledFiles::Part* current() const {
    return owner_.in_change() && change_ == owner_.change_number_ ? part_ : nullptr;
  }

  JournaledFiles::Part& touch() {
    if (current() == nullptr) {
      part_ = &owner_.part_for(*real_, path_, mode_);
      change_ = owner_.change_number_;
    }
    return *part_;
  }

  // A write outside a change, once the journal may no longer take it back. Where the caller holds no
  // exclusive latch, this holds one around it, so that no change of another station is written meanwhile.
  template <class Write>
  DosError outside(Write write) {
    DosError error = DosError::none;
    if (!others_may_write(mode_) || latched_) {
      error = owner_.before_outside_write(*real_, path_, mode_, checked_);
      if (!failed(error)) error = write();
    } else {
      bool checked = false;
      const DosError latching = real_->latch(LatchMode::exclusive);
      if (failed(latching)) return latching;
      latched_ = true;
      error = owner_.before_outside_write(*real_, path_, mode_, checked);
      if (!failed(error)) error = write();
      if (latched_) real_->unlatch();
      latched_ = false;
    }
    if (!failed(error)) owner_.unsynced_.insert(path_);
    return owner_.stop_if_locks_lost(error);
  }

  JournaledFiles& owner_;
  FileHandle real_;
  std::string path_;
  OpenMode mode_;
  JournaledFiles::Part* part_;
  std::uint64_t change_ = 0;
  // The stretch of sole use in which the handle was last seen to have the file alone, and the station's
  // looks at the journal and its trust in its own changes then.
  struct {
    std::uint64_t stretch = 0;
    std::uint64_t looks = 0;
    std::uint64_t trust = 0;
  } alone_;
  JournaledFiles::Pending* pending_ = nullptr;
  std::uint64_t pending_change_ = 0;  // the change that `pending_` is of
  bool skipped_latch_ = false;
  bool wants_shared_ = false;  // the shared latch, wanted by the caller
  bool shared_taken_ = false;  // and taken from the file
  bool latched_ = false;       // the exclusive latch of the file, outside a change
  bool checked_ = false;       // the journal was asked about the file under the latch held now

  friend class JournaledFiles;
};

JournaledFiles::~JournaledFiles() {
  if (in_change()) {
    depth_ = 1;
    abort();
  }
}

DosError JournaledFiles::before_outside_write(File& real, const std::string& path, OpenMode mode,
                                              bool& checked) {
  // Only this station may write a file that it holds for itself: no change of another station can name
  // it since it was opened.
  if (!others_may_write(mode)) {
    if (journal_.names_own(path)) {
      if (const DosError error = checkpoint(); failed(error)) return error;
    }
    return DosError::none;
  }
  if (checked) return DosError::none;
  // Under the exclusive latch no change of another station is written to the file; one whose record lies
  // in the journal already has to be checkpointed, which needs the journal, whose holder may be waiting
  // for this latch: it is let go meanwhile. Nothing was written under it yet.
  for (int attempt = 0; journal_.may_name(path); ++attempt) {
    real.unlatch();
    DosError error = attempt < 3 ? checkpoint() : DosError::lock_violation;
    if (const DosError latching = real.latch(LatchMode::exclusive); !failed(error)) error = latching;
    if (failed(error)) return error;
  }
  // What the station writes here may rest on its record locks, which a server may have forgotten.
  if (const DosError error = journal_.check_locks_kept_lately(); failed(error))
    return stop_if_unusable(error);
  checked = true;
  return DosError::none;
}

JournaledFiles::Pending* JournaledFiles::pending_of(const std::string& path) {
  const auto found = pending_.find(path);
  return found != pending_.end() ? found->second.get() : nullptr;
}

JournaledFiles::Pending& JournaledFiles::pending_for(File& file, const std::string& path, OpenMode mode) {
  if (Pending* pending = pending_of(path)) return *pending;
  auto& pending = pending_[path] = std::make_unique<Pending>();
  pending->path = path;
  pending->mode = mode;
  pending->file = &file;
  const auto size = file.size();
  pending->size = pending->first_size = size ? *size : 0;
  return *pending;
}

JournaledFiles::Part& JournaledFiles::part_for(File& file, const std::string& path, OpenMode mode) {
  auto& part = parts_.emplace_back(std::make_unique<Part>());
  part->file = &file;
  part->path = path;
  part->mode = mode;
  return *part;
}

bool JournaledFiles::holds_all(const Pending& pending, std::uint64_t from, std::uint64_t to) {
  auto range = pending.ranges.upper_bound(from);
  if (range != pending.ranges.begin()) --range;
  for (; from < to; ++range) {
    if (range == pending.ranges.end() || range->first > from) return false;
    from = std::max(from, range->first + range->second.size());
  }
  return true;
}

// Enters bytes into the held-back ranges, joining those that they overlap. Bytes that carry on where a range
// ends, as records appended one after the other, are added to its end, where the range has room to grow:
// they are not copied again and again, and the ranges stay few. Within an inner change, what the bytes
// replace is kept for its undoing.
void JournaledFiles::hold_back(Pending& pending, std::uint64_t offset, std::string_view bytes) {
  auto& ranges = pending.ranges;
  std::uint64_t start = offset;
  std::uint64_t end = offset + bytes.size();
  auto first = ranges.upper_bound(offset);
  if (first != ranges.begin()) {
    const auto before = std::prev(first);
    if (before->first + before->second.size() > offset) first = before;
  }
  // Bytes written again within one range, as a record or a header rewritten, are copied into it.
  if (first != ranges.end() && first->first <= offset && end <= first->first + first->second.size()) {
    char* const place = first->second.data() + (offset - first->first);
    if (!savepoints_.empty()) {
      Undo& undo = undo_.emplace_back(Undo{&pending, pending.size, pending.cut_to, pending.resized});
      undo.overwritten = Undo::Overwritten{offset, undo_bytes_.size(), bytes.size()};
      undo_bytes_.append(place, bytes.size());
    }
    std::memcpy(place, bytes.data(), bytes.size());
    return;
  }
  // Bytes that carry on where a range ends, and reach no range after it, are appended to that range.
  if (first != ranges.begin() && (first == ranges.end() || first->first >= end)) {
    auto& [before_start, before_bytes] = *std::prev(first);
    if (before_start + before_bytes.size() == offset) {
      if (!savepoints_.empty()) {
        Undo& undo = undo_.emplace_back(Undo{&pending, pending.size, pending.cut_to, pending.resized});
        undo.extended.emplace(before_start, before_bytes.size());
      }
      before_bytes.append(bytes);
      pending.size = std::max<std::uint64_t>(pending.size, end);
      return;
    }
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
  if (!savepoints_.empty()) {
    Undo& undo = undo_.emplace_back(Undo{&pending, pending.size, pending.cut_to, pending.resized, start, {}});
    for (auto range = first; range != last; ++range)
      undo.removed.emplace_back(range->first, std::move(range->second));
  }
  ranges.erase(first, last);
  ranges.emplace(start, std::move(joined));
  pending.size = std::max<std::uint64_t>(pending.size, offset + bytes.size());
}

void JournaledFiles::cut(Pending& pending, std::uint64_t size) {
  Undo* undo = savepoints_.empty()
                   ? nullptr
                   : &undo_.emplace_back(Undo{&pending, pending.size, pending.cut_to, pending.resized});
  if (size < pending.size) {
    pending.cut_to = std::min(pending.cut_to.value_or(size), size);
    auto& ranges = pending.ranges;
    auto from = ranges.lower_bound(size);
    if (from != ranges.begin()) {
      auto& [offset, bytes] = *std::prev(from);
      if (offset + bytes.size() > size) {
        if (undo != nullptr) {
          undo->removed.emplace_back(offset, bytes);
          undo->added = offset;
        }
        bytes.resize(size - offset);
      }
    }
    for (auto range = from; range != ranges.end();) {
      if (undo != nullptr) undo->removed.emplace_back(range->first, std::move(range->second));
      range = ranges.erase(range);
    }
  }
  pending.size = size;
  pending.resized = true;
}

// Puts back, newest first, what the writes since the undo's place `to` replaced. The locks that were given
// up stay given up: the engine no longer counts them as its own.
void JournaledFiles::roll_back(std::size_t to) {
  while (undo_.size() > to) {
    Undo& undo = undo_.back();
    Pending& pending = *undo.pending;
    if (undo.extended) pending.ranges.at(undo.extended->first).resize(undo.extended->second);
    if (undo.overwritten) {
      const Undo::Overwritten& overwritten = *undo.overwritten;
      const auto range = std::prev(pending.ranges.upper_bound(overwritten.offset));
      std::memcpy(range->second.data() + (overwritten.offset - range->first),
                  undo_bytes_.data() + overwritten.kept_at, overwritten.length);
      undo_bytes_.resize(overwritten.kept_at);
    }
    if (undo.added) pending.ranges.erase(*undo.added);
    for (auto& [offset, bytes] : undo.removed) pending.ranges.insert_or_assign(offset, std::move(bytes));
    pending.size = undo.size;
    pending.cut_to = undo.cut_to;
    pending.resized = undo.resized;
    undo_.pop_back();
  }
}

DosResult<FileHandle> JournaledFiles::wrap(DosResult<FileHandle> opened, std::string_view path,
                                           OpenMode mode) {
  if (!opened) return opened;
  auto full = files_.full_path(path);
  std::string name = full ? *std::move(full) : std::string(path);
  if (mode.access == Access::read_write && !others_may_write(mode) && journal_.may_name(name)) {
    // Held for this station alone from now on, the file is written without the journal asking again.
    if (const DosError error = checkpoint(); failed(error)) return error;
  }
  return FileHandle(
      std::make_unique<JournaledFile>(*this, std::move(*opened), std::move(name), mode, nullptr));
}

DosResult<FileHandle> JournaledFiles::open(std::string_view path, OpenMode mode) {
  look_if_due();
  if (in_change()) {
    // A handle that was closed within the change still holds its writes and its locks: take it up again.
    const auto full = files_.full_path(path);
    for (const auto& part : parts_) {
      if (part->parked && full && part->path == *full) {
        auto file = std::make_unique<JournaledFile>(*this, std::move(part->parked), part->path, part->mode,
                                                    part.get());
        file->change_ = change_number_;
        return FileHandle(std::move(file));
      }
    }
  }
  return wrap(files_.open(path, mode), path, mode);
}

DosResult<FileHandle> JournaledFiles::create(std::string_view path, Creation creation, Sharing sharing,
                                             Guard guard) {
  look_if_due();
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
  look_if_due();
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
  look_if_due();
  looked_at_files();
  auto entry = files_.describe(path);
  if (!entry || !in_change()) return entry;
  const auto full = files_.full_path(path);
  if (const JournaledFiles::Pending* pending = full ? pending_of(*full) : nullptr;
      pending != nullptr && pending->written())
    entry->size = pending->size;
  return entry;
}

// A journal that is damaged, foreign or unusable leaves the station nothing it may safely do.
DosError JournaledFiles::stop_if_unusable(DosError error) {
  if (failed(error) && !journal_.problem().empty())
    throw StationExit{.code = 1, .message = journal_.problem() + "\n"};
  return error;
}

DosError JournaledFiles::stop_if_locks_lost(DosError error) {
  if (error != DosError::invalid_handle) return error;
  static_cast<void>(journal_.check_locks_kept());
  return stop_if_unusable(journal_.locks_forgotten());
}

void JournaledFiles::look_at_journal() {
  look_due_at_ = 0;
  // Before the station builds on any lock of its own, it has one that tells it when the server forgot them.
  static_cast<void>(journal_.witness_locks());
  if (!journal_.may_be_unwritten() || !failed(settle())) ++looks_;
  files_seen_at_look_ = files_seen_;
}

DosError JournaledFiles::settle() {
  DosError error = DosError::none;
  {
    const ChangeJournal::Hold hold(journal_);
    error = hold.error();
  }
  return stop_if_unusable(error);
}

DosError JournaledFiles::checkpoint() {
  DosError error = DosError::none;
  {
    const ChangeJournal::Hold hold(journal_);
    error = failed(hold.error()) ? hold.error() : journal_.checkpoint();
  }
  return stop_if_unusable(error);
}

// A change, at any depth, sees the journal whole before it learns anything of the files, so that it never
// builds on half of a dead station's change: it looks once it first reads, measures, locks or names a file,
// and so within the change, whatever the settling does. A lock looks once it is taken in any case, so a
// change that begins with a lock, as a posting does, looks only then.
void JournaledFiles::begin() {
  if (depth_++ == 0) {
    ++change_number_;
    last_commit_ = {};
    look_due_at_ = depth_;
    return;
  }
  savepoints_.push_back(undo_.size());
  // A change begun within another, with nothing of the files seen since the journal was last looked at,
  // sees them as that look did: the outer change has built on them already. Otherwise it looks as the
  // outermost does: one that only adds to what the outer change holds back, as a line of an import does,
  // never needs to.
  if (files_seen_ != files_seen_at_look_ && look_due_at_ == 0) look_due_at_ = depth_;
}

DosError JournaledFiles::commit() {
  if (depth_ == 0) return DosError::invalid_function;
  if (depth_ > 1) {
    end_inner_change();
    // What the outer change must take back if it is given up, it learns from this one's undo.
    savepoints_.pop_back();
    if (savepoints_.empty()) forget_undo();
    return DosError::none;
  }
  DosError error = DosError::none;
  try {
    error = commit_outermost();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return error;
}

DosError JournaledFiles::commit_outermost() {
  last_commit_ = {};
  const bool written =
      std::any_of(pending_.begin(), pending_.end(), [](const auto& p) { return p.second->written(); });
  if (!written) return DosError::none;
  const auto not_made = [&](DosError error, char drive = 'C') {
    last_commit_ = {.made = CommitOutcome::Made::nothing,
                    .error = error,
                    .drive = drive,
                    .waited_for_station = journal_.waited(),
                    .problem = journal_.problem()};
    return error;
  };
  for (const auto& [path, pending] : pending_) {
    if (!pending->written()) continue;
    // A handle that has one of the files to itself trusts it to stay as the journal has it, so it gives it
    // up before a change of this station that names the file is in the journal.
    if (const DosError error = pending->file->start_using(); failed(error))
      return not_made(error, path.empty() ? 'C' : path[0]);
    // Room first: a full disk must stop the change before anything of it is made.
    if (pending->size > pending->first_size) {
      if (const DosError error = pending->file->reserve(pending->size); failed(error))
        return not_made(error, path.empty() ? 'C' : path[0]);
    }
    // A record must never lie on top of writes that a power cut could still take away.
    if (unsynced_.contains(path)) {
      if (const DosError error = pending->file->sync(); failed(error)) return not_made(error, path[0]);
      unsynced_.erase(path);
    }
  }
  {
    // From taking the journal until the change is decided, a disk error fails at once rather than wait for
    // an answer while other stations wait for the journal.
    const CriticalErrorScope no_prompt(files_, fail_at_once);
    const ChangeJournal::Hold hold(journal_);
    if (failed(hold.error())) {
      static_cast<void>(not_made(hold.error()));
      return stop_if_unusable(hold.error());
    }
    const DosError error = write_to_files();
    if (last_commit_.made == CommitOutcome::Made::nothing && error == DosError::disk_full)
      return not_made(error, journal_.path()[0]);
    if (last_commit_.made != CommitOutcome::Made::by_next_station) return error;
  }
  const DosError error = complete_made_change();
  // The station's own change may be half written: its files are no longer taken as the journal has them.
  if (failed(error)) ++trust_;
  return error;
}

// Puts the change into the journal and then into the files; last_commit_ tells how far it got.
DosError JournaledFiles::write_to_files() {
  ChangeRecord record;
  for (const auto& [path, pending] : pending_) {
    if (!pending->written()) continue;
    FileAfterChange& file = record.emplace_back();
    file.path = path;
    file.cut_to = pending->cut_to;
    for (auto& range : pending->ranges) file.ranges.emplace_back(range.first, std::move(range.second));
    pending->ranges.clear();
    if (pending->resized) file.final_size = pending->size;
  }
  made_record_ = std::move(record);
  ChangeView view;
  if (bytes_in(made_record_) < least_narrowed) {
    view = view_of(made_record_);
  } else {
    for (const FileAfterChange& file : made_record_)
      view.push_back(changed_bytes(*pending_of(file.path)->file, file));
  }
  if (const DosError error = journal_.append_view(view); failed(error)) {
    made_record_.clear();
    last_commit_ = {.made = CommitOutcome::Made::nothing, .error = error, .problem = journal_.problem()};
    return error;
  }
  if (const DosError error = apply_made_record(); failed(error)) {
    last_commit_ = {
        .made = CommitOutcome::Made::by_next_station, .error = error, .drive = journal_.path()[0]};
    return error;
  }
  journal_.written();
  if (journal_.large()) static_cast<void>(journal_.checkpoint());
  return DosError::none;
}

// Writes the change that is made through the station's own handles. Its files are latched all together, in
// the order of their names (the record's order), so that a reader sees all of the change or none of it.
DosError JournaledFiles::apply_made_record() {
  std::vector<File*> files;
  for (const FileAfterChange& file : made_record_) files.push_back(pending_of(file.path)->file);
  std::size_t latched = 0;
  DosError error = DosError::none;
  for (; latched < files.size(); ++latched) {
    if (error = files[latched]->latch(LatchMode::exclusive); failed(error)) break;
  }
  for (std::size_t index = 0; index < latched && !failed(error); ++index)
    error = apply_change(*files[index], made_record_[index]);
  for (std::size_t index = 0; index < latched; ++index) files[index]->unlatch();
  return error;
}

// The change is made but a file refused part of it, or its latch stayed busy: write it again from the
// journal, as the next station would, for as long as a latch keeps it waiting, and a few times where the
// disk refused. What cannot be done is left to the next station, and said.
DosError JournaledFiles::complete_made_change() {
  const CriticalErrorScope no_prompt(files_, fail_at_once);
  Clock& clock = journal_.clock();
  const std::int64_t deadline = clock.microseconds() + std::int64_t{completion_patience_milliseconds} * 1000;
  Backoff backoff(clock, completion_patience_milliseconds);
  const auto [epoch, offset] = journal_.appended();
  for (int attempt = 1;; ++attempt) {
    DosError error = DosError::none;
    {
      const ChangeJournal::Hold hold(journal_, ChangeJournal::Hold::Settling::lock_only);
      error = hold.error();
      // Unless another station has written it meanwhile.
      if (!failed(error) && journal_.unwritten_at(epoch, offset)) {
        error = apply_made_record();
        if (!failed(error)) journal_.written();
      }
    }
    if (!failed(error)) {
      last_commit_ = {};
      return DosError::none;
    }
    last_commit_.error = error;
    if (error != DosError::lock_violation && attempt >= completion_attempts) break;
    if (clock.microseconds() >= deadline || !backoff.pause()) break;
  }
  last_commit_.made = CommitOutcome::Made::by_next_station;
  return last_commit_.error;
}

void JournaledFiles::abort() {
  if (depth_ == 0) return;
  if (depth_ > 1) {
    end_inner_change();
    roll_back(savepoints_.back());
    savepoints_.pop_back();
    if (savepoints_.empty()) forget_undo();
    return;
  }
  finish();
}

// Gives up the locks that the change kept, and the handles that were closed within it.
void JournaledFiles::finish() {
  depth_ = 0;
  look_due_at_ = 0;
  savepoints_.clear();
  forget_undo();
  std::vector<std::unique_ptr<Part>> ending = std::move(parts_);
  parts_.clear();
  pending_.clear();
  made_record_.clear();
  for (const auto& part : ending) {
    give_up_locks(*part->file, part->unlocked);
    if (part->parked) static_cast<void>(part->parked->close());
  }
}

}  // namespace qta::server
