#include "engine/keyed_file.h"

#include <cstddef>
#include <limits>

namespace qta::keyed {
namespace {

constexpr std::uint64_t first_lock_byte = 0x08000000;
constexpr int lock_patience_milliseconds = 5000;
constexpr std::uint64_t last_possible_byte = std::numeric_limits<FilePosition>::max();

FilePosition item_size_of(const KeyedFileHeader& header) {
  if (header.file_type == KeyedFileType::variable_data) return 1;
  return header.file_type == KeyedFileType::index ? header.node_size : header.record_length;
}

// Where the file is to end when it grows by its extension step.
std::uint64_t extended_end(const KeyedFileHeader& header) {
  const std::uint64_t step = header.extend_step;
  return step - 1 > header.physical_end ? step - 1 : header.physical_end + step;
}

// A latch that another station keeps for longer than a latch is awaited (or, where the host latches itself,
// bytes that it has locked) is the file in use, as a node lock that stays taken is; it says nothing of the
// file's bytes.
void require_latch(DosError error, KeyedError otherwise) {
  if (error == DosError::lock_violation) require(false, KE_LOCKNODE);
  require(!failed(error), otherwise);
}

}  // namespace

OpenMode dos_mode(int mode) {
  const bool read_only = (mode & open_mode::read_only) != 0;
  const Sharing unshared = read_only ? Sharing::deny_write : Sharing::deny_all;
  return {read_only ? Access::read : Access::read_write,
          (mode & open_mode::shared) != 0 ? Sharing::deny_none : unshared, Guard::by_caller};
}

KeyedFile::KeyedFile(FileHandle handle, Clock& clock, int mode, int largest_node_size)
    : handle_(std::move(handle)), clock_(clock), mode_(mode), headers_(1) {
  {
    const ReadLatch latch(*this);
    read(0, writable_bytes_of(headers_[0]));
    check_host_header(header(), largest_node_size);
    type_ = header().file_type;
    item_size_ = item_size_of(header());
    headers_.resize(header().member_count + 1);
    if (member_count() > 1) read_headers();
  }
  if (type_ == KeyedFileType::index) {
    for (const KeyedFileHeader& member : headers_) check_key_description(member, header().node_size);
  }
  if (type_ == KeyedFileType::variable_data) mode_ |= open_mode::variable_length;
  record_open_mode();
}

KeyedFile::KeyedFile(FileHandle handle, Clock& clock, int mode, const KeyedFileHeader& header)
    : handle_(std::move(handle)),
      clock_(clock),
      mode_(mode),
      headers_(header.member_count + 1),
      type_(header.file_type),
      item_size_(item_size_of(header)) {
  headers_[0] = header;
  std::string area(bytes_of(header));
  area.resize(header.logical_end + 1, '\0');
  write(0, area);
}

// Only the one field is written: the rest of the header may be another station's to change just now.
void KeyedFile::record_open_mode() {
  if (header().open_mode == mode_ || (mode_ & open_mode::read_only) != 0) return;
  headers_[0].open_mode = static_cast<std::int16_t>(mode_);
  write(offsetof(KeyedFileHeader, open_mode), bytes_of(header().open_mode));
}

void KeyedFile::read_headers() {
  read(0, {reinterpret_cast<char*>(headers_.data()), headers_.size() * sizeof(KeyedFileHeader)});
}

void KeyedFile::refresh_headers() {
  if (shared()) read_headers();
}

void KeyedFile::reread_headers() {
  const ReadLatch latch(*this);
  read_headers();
  length_checked_ = false;
}

void KeyedFile::write_header(const KeyedFileHeader& header, int member) {
  write(member * sizeof header, bytes_of(header));
  headers_[member] = header;
}

// The host's failure is a failure to read; bytes that are not there, where the headers say they are, are
// damage: the file was cut short.
void KeyedFile::read(FilePosition position, std::span<char> buffer) {
  const auto count = handle_->read_at(position, buffer);
  if (!count) require_latch(count.error(), KE_READ);
  require(*count == buffer.size(), KE_DAMAGED);
}

void KeyedFile::write(FilePosition position, std::string_view bytes) {
  std::optional<Latch> latch;
  if (shared()) require_latch(latch.emplace(*handle_, LatchMode::exclusive).error(), KE_WRITE);
  require_latch(handle_->write_at(position, bytes), KE_WRITE);
}

FilePosition KeyedFile::append(KeyedFileHeader& header, std::string_view item) {
  const std::uint64_t logical_end = std::uint64_t{header.logical_end} + item.size();
  require(logical_end <= last_possible_byte, KE_FULL);
  const FilePosition position = header.logical_end + 1;
  require(position % item_size_ == 0 && position >= headers_.size() * sizeof header, KE_DAMAGED);
  check_length(header);

  const bool outgrown = logical_end > header.physical_end;
  if (outgrown && header.extend_step > item.size() && extend_ahead(position, item, extended_end(header))) {
    header.physical_end = static_cast<FilePosition>(extended_end(header));
  } else {
    require(write_behind_end(position, item), KE_WRITE);
    if (outgrown) header.physical_end = static_cast<FilePosition>(logical_end);
  }
  header.logical_end = static_cast<FilePosition>(logical_end);
  return position;
}

// Growing a file that has lost its tail would fill the gap with zeros that pass for data. The last item may
// be missing: other writers enter an item in the header before they store it.
void KeyedFile::check_length(const KeyedFileHeader& header) {
  if (length_checked_) return;
  const auto length = handle_->size();
  require(static_cast<bool>(length), KE_READ);
  require(*length + item_size_ > header.logical_end, KE_DAMAGED);
  length_checked_ = true;
}

// Writes the item together with the room behind it. False when there is no such room to be had.
bool KeyedFile::extend_ahead(FilePosition position, std::string_view item, std::uint64_t physical_end) {
  if (physical_end > last_possible_byte || physical_end + 1 < position + item.size()) return false;
  std::string bytes(physical_end + 1 - position, '\0');
  if (type_ == KeyedFileType::fixed_data) {
    for (std::size_t slot = 0; slot < bytes.size(); slot += item_size_) bytes[slot] = free_mark;
  }
  bytes.back() = free_mark;
  bytes.replace(0, item.size(), item);
  return write_behind_end(position, bytes);
}

// Nobody reads behind the logical end, so this needs no latch.
bool KeyedFile::write_behind_end(FilePosition position, std::string_view bytes) {
  return !failed(handle_->write_at(position, bytes));
}

std::uint64_t KeyedFile::lock_byte(FilePosition position) const {
  return first_lock_byte + position / item_size_;
}

bool KeyedFile::lock(FilePosition position) {
  if (locks_.contains(position)) return false;
  if (others_may_open()) {
    const bool index = type_ == KeyedFileType::index;
    for (Backoff backoff(clock_, index || position == 0 ? lock_patience_milliseconds : 0);;) {
      const DosError error = handle_->lock(lock_byte(position), 1);
      if (!failed(error)) break;
      require(error == DosError::lock_violation && backoff.pause(), index ? KE_LOCKNODE : KE_LOCKREC);
    }
  }
  locks_.insert(position);
  return true;
}

bool KeyedFile::try_lock(FilePosition position, bool& taken) {
  taken = true;
  if (locks_.contains(position)) return false;
  if (others_may_open()) {
    const DosError error = handle_->lock(lock_byte(position), 1);
    if (error == DosError::lock_violation) {
      taken = false;
      return false;
    }
    require(!failed(error), type_ == KeyedFileType::index ? KE_LOCKNODE : KE_LOCKREC);
  }
  locks_.insert(position);
  return true;
}

KeyedError KeyedFile::unlock(FilePosition position) {
  const bool released =
      locks_.erase(position) == 1 && !(others_may_open() && failed(handle_->unlock(lock_byte(position), 1)));
  if (released) return KE_OK;
  return type_ == KeyedFileType::index ? KE_UNLOCKNODE : KE_UNLOCKREC;
}

void KeyedFile::sync() {
  if (handle_) require(!failed(handle_->sync()), KE_COMMIT);
}

void KeyedFile::close() {
  const FileHandle handle = std::move(handle_);
  locks_.clear();
  if (handle) require(!failed(handle->close()), KE_CLOSE);
}

// The name may stand for another file by now, which will do only if it is of the same build.
void KeyedFile::reopen(FileHandle handle) {
  KeyedFile found(std::move(handle), clock_, mode_, header().node_size);
  require(found.type_ == type_ && found.item_size_ == item_size_ && found.member_count() == member_count(),
          KE_REOPEN);
  for (int member = 0; member < member_count(); ++member) {
    const KeyedFileHeader& before = header(member);
    const KeyedFileHeader& now = found.header(member);
    require(now.key_length.value() == before.key_length.value() && now.key_type == before.key_type &&
                now.duplicates == before.duplicates,
            KE_REOPEN);
  }
  handle_ = std::move(found.handle_);
  headers_ = std::move(found.headers_);
  length_checked_ = false;
}

ReadLatch::ReadLatch(KeyedFile& file) {
  if (file.shared()) require_latch(latch_.emplace(*file.handle_, LatchMode::shared).error(), KE_READ);
}

ItemLock::ItemLock(KeyedFile& file, FilePosition position)
    : file_(file), position_(position), owned_(file.lock(position)) {}

// In the body: `taken_` is initialised only after `owned_`.
ItemLock::ItemLock(KeyedFile& file, FilePosition position, TryOnce)
    : file_(file), position_(position), owned_(false) {
  owned_ = file.try_lock(position, taken_);
}

ItemLock::~ItemLock() { release(); }

void ItemLock::move_to(FilePosition position) {
  if (position == position_) return;
  const bool owned = file_.lock(position);
  release();
  position_ = position;
  owned_ = owned;
}

// The work under the lock is done, and must not be reported as failed; a lock that sticks goes with the
// handle.
void ItemLock::release() {
  if (owned_) static_cast<void>(file_.unlock(position_));
}

}  // namespace qta::keyed
