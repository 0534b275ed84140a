#include "server/change_journal.h"

#include <cstring>
#include <set>

#include "support/fingerprint.h"

namespace qta::server {
namespace {

// Header, at byte 0:
//    0  8  "QTAJRNL1"
//    8  8  epoch
//   16  8  end of the epoch's records
//   24  8  offset of the epoch's last record, 0 when it has none
//   32  1  1 when the last record is known to have reached its files
// Record, from byte 512 on, one after the other:
//    0  4  "CHNG"
//    4  4  length of the whole record
//    8  8  epoch
//   16  8  checksum of the record without these 8 bytes
//   24     machine (1-byte length and text), boot (the same), the number of files (2 bytes), and for each:
//          path (2-byte length and text), flags (1 bit cut, 2 final size), cut length (8), final size (8),
//          the number of ranges (4), and for each: offset (8), length (4), the bytes
constexpr std::string_view header_mark = "QTAJRNL1";
constexpr std::string_view record_mark = "CHNG";
constexpr std::uint64_t first_record = 512;
constexpr std::size_t header_size = 33;
constexpr std::size_t record_head_size = 24;
constexpr std::size_t checksum_at = 16;
// Far beyond any journal, and below the bytes that the host reserves for itself.
constexpr std::uint64_t lock_byte = 0x40000000;
constexpr int lock_patience_milliseconds = 30'000;
// A checkpoint syncs every file of the epoch, so it waits until the epoch has some size.
constexpr std::uint64_t large_epoch = 8 * 1024 * 1024;
constexpr std::uint64_t growth_step = 1024 * 1024;
constexpr std::uint8_t has_cut = 1;
constexpr std::uint8_t has_final_size = 2;

class Encoder {
 public:
  void number(std::uint64_t value, int bytes) {
    for (int place = 0; place < bytes; ++place)
      out_.push_back(static_cast<char>((value >> (8 * place)) & 0xFF));
  }
  void text(std::string_view value, int length_bytes) {
    number(value.size(), length_bytes);
    out_.append(value);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {}
  bool sound() const { return sound_; }
  std::uint64_t number(int bytes) {
    if (in_.size() < static_cast<std::size_t>(bytes)) return fail();
    std::uint64_t value = 0;
    for (int place = 0; place < bytes; ++place)
      value |= std::uint64_t{static_cast<unsigned char>(in_[place])} << (8 * place);
    in_.remove_prefix(bytes);
    return value;
  }
  std::string text(int length_bytes) { return take(number(length_bytes)); }
  std::string take(std::uint64_t length) {
    if (!sound_ || in_.size() < length) return fail(), std::string();
    std::string value(in_.substr(0, length));
    in_.remove_prefix(length);
    return value;
  }

 private:
  std::uint64_t fail() {
    sound_ = false;
    in_ = {};
    return 0;
  }
  std::string_view in_;
  bool sound_ = true;
};

std::uint64_t checksum_of(std::string_view record) {
  std::string covered(record.substr(0, checksum_at));
  covered.append(record.substr(checksum_at + 8));
  return fingerprint_of(covered);
}

std::string encode(const ChangeRecord& change, std::uint64_t epoch, const std::string& machine,
                   const std::string& boot) {
  Encoder out;
  out.bytes().append(record_mark);
  out.number(0, 4);
  out.number(epoch, 8);
  out.number(0, 8);
  out.text(machine.substr(0, 255), 1);
  out.text(boot.substr(0, 255), 1);
  out.number(change.size(), 2);
  for (const FileAfterChange& file : change) {
    out.text(file.path, 2);
    out.number((file.cut_to ? has_cut : 0) | (file.final_size ? has_final_size : 0), 1);
    out.number(file.cut_to.value_or(0), 8);
    out.number(file.final_size.value_or(0), 8);
    out.number(file.ranges.size(), 4);
    for (const auto& [offset, bytes] : file.ranges) {
      out.number(offset, 8);
      out.text(bytes, 4);
    }
  }
  std::string& record = out.bytes();
  for (int place = 0; place < 4; ++place)
    record[4 + place] = static_cast<char>((record.size() >> (8 * place)) & 0xFF);
  const std::uint64_t checksum = checksum_of(record);
  for (int place = 0; place < 8; ++place)
    record[checksum_at + place] = static_cast<char>((checksum >> (8 * place)) & 0xFF);
  return std::move(record);
}

bool decode_files(Decoder& in, ChangeRecord& change) {
  const std::uint64_t count = in.number(2);
  for (std::uint64_t index = 0; index < count && in.sound(); ++index) {
    FileAfterChange& file = change.emplace_back();
    file.path = in.text(2);
    const std::uint64_t flags = in.number(1);
    const std::uint64_t cut = in.number(8);
    const std::uint64_t final_size = in.number(8);
    if ((flags & has_cut) != 0) file.cut_to = cut;
    if ((flags & has_final_size) != 0) file.final_size = final_size;
    const std::uint64_t ranges = in.number(4);
    for (std::uint64_t range = 0; range < ranges && in.sound(); ++range) {
      const std::uint64_t offset = in.number(8);
      file.ranges.emplace_back(offset, in.text(4));
    }
  }
  return in.sound();
}

DosError read_exactly(File& file, std::uint64_t offset, std::string& bytes) {
  const auto count = file.read_at(offset, bytes);
  if (!count) return count.error();
  return *count == bytes.size() ? DosError::none : DosError::read_fault;
}

}  // namespace

DosError apply_change(File& file, const FileAfterChange& change) {
  if (change.cut_to) {
    if (const DosError error = file.resize(*change.cut_to); failed(error)) return error;
  }
  for (const auto& [offset, bytes] : change.ranges) {
    if (const DosError error = file.write_at(offset, bytes); failed(error)) return error;
  }
  if (change.final_size) return file.resize(*change.final_size);
  return DosError::none;
}

ChangeJournal::ChangeJournal(FileSystem& files, Clock& clock, std::string path, std::string machine,
                             std::string boot)
    : files_(files),
      clock_(clock),
      path_(std::move(path)),
      machine_(std::move(machine)),
      boot_(std::move(boot)) {}

ChangeJournal::~ChangeJournal() = default;

DosError ChangeJournal::open_file() {
  if (file_) return DosError::none;
  const OpenMode mode{Access::read_write, Sharing::deny_none, Guard::by_caller};
  auto opened = files_.open(path_, mode);
  if (!opened && opened.error() == DosError::file_not_found) {
    opened = files_.create(path_, Creation::must_be_new, Sharing::deny_none, Guard::by_caller);
    if (!opened && opened.error() == DosError::file_exists) opened = files_.open(path_, mode);
  }
  if (!opened) return opened.error();
  file_ = std::move(*opened);
  return files_.sync_file(path_);
}

DosError ChangeJournal::lock() {
  if (const DosError error = open_file(); failed(error)) return error;
  for (Backoff backoff(clock_, lock_patience_milliseconds);;) {
    const DosError error = file_->lock(lock_byte, 1);
    if (error != DosError::lock_violation) return error;
    if (!backoff.pause()) return error;
  }
}

void ChangeJournal::unlock() {
  if (file_) static_cast<void>(file_->unlock(lock_byte, 1));
}

DosError ChangeJournal::read_header() {
  std::string bytes(header_size, '\0');
  const auto count = file_->read_at(0, bytes);
  if (!count) return count.error();
  Decoder in(bytes);
  if (*count < header_size || in.take(header_mark.size()) != header_mark) {
    // A new journal, or one whose header never reached the disk: nothing in it was ever written to a file.
    // Records that a damaged header leaves behind must never pass for the new epoch's, so it takes a number
    // that they cannot have.
    const auto size = file_->size();
    const bool has_records = size && *size > first_record;
    header_ = {
        .epoch = has_records ? static_cast<std::uint64_t>(clock_.microseconds()) | std::uint64_t{1} << 62 : 1,
        .end = first_record,
        .last = 0,
        .last_written = true};
    return write_header();
  }
  header_.epoch = in.number(8);
  header_.end = in.number(8);
  header_.last = in.number(8);
  header_.last_written = in.number(1) != 0;
  return DosError::none;
}

DosError ChangeJournal::write_header() {
  Encoder out;
  out.bytes().append(header_mark);
  out.number(header_.epoch, 8);
  out.number(header_.end, 8);
  out.number(header_.last, 8);
  out.number(header_.last_written ? 1 : 0, 1);
  return file_->write_at(0, out.bytes());
}

std::optional<ChangeJournal::Stored> ChangeJournal::read_record(std::uint64_t offset) {
  std::string head(record_head_size, '\0');
  if (failed(read_exactly(*file_, offset, head))) return std::nullopt;
  Decoder in(head);
  if (in.take(record_mark.size()) != record_mark) return std::nullopt;
  const std::uint64_t length = in.number(4);
  if (in.number(8) != header_.epoch || length < record_head_size) return std::nullopt;
  const std::uint64_t checksum = in.number(8);

  std::string record(length, '\0');
  if (failed(read_exactly(*file_, offset, record)) || checksum_of(record) != checksum) return std::nullopt;
  Decoder body(std::string_view(record).substr(record_head_size));
  Stored stored{.offset = offset, .next = offset + length};
  stored.machine = body.text(1);
  stored.boot = body.text(1);
  if (!decode_files(body, stored.change)) return std::nullopt;
  return stored;
}

// Every sound record of the epoch, going by the records themselves rather than by the header, which a power
// cut may have taken back to an earlier state.
std::vector<ChangeJournal::Stored> ChangeJournal::records_of_epoch() {
  std::vector<Stored> records;
  for (std::uint64_t offset = first_record;;) {
    std::optional<Stored> record = read_record(offset);
    if (!record) break;
    offset = record->next;
    records.push_back(std::move(*record));
  }
  return records;
}

DosError ChangeJournal::write_again(const ChangeRecord& change) {
  for (const FileAfterChange& file : change) {
    auto opened = files_.open(file.path, {Access::read_write, Sharing::deny_none, Guard::by_caller});
    // A file that is gone was removed after a checkpoint that this change had no part in.
    if (!opened && (opened.error() == DosError::file_not_found || opened.error() == DosError::path_not_found))
      continue;
    if (!opened) return opened.error();
    File& target = **opened;
    DosError error = DosError::none;
    {
      const Latch latch(target, LatchMode::exclusive);
      error = failed(latch.error()) ? latch.error() : apply_change(target, file);
    }
    if (const DosError closing = target.close(); !failed(error)) error = closing;
    if (failed(error)) return error;
  }
  return DosError::none;
}

DosError ChangeJournal::write_again(const std::vector<Stored>& records) {
  for (const Stored& record : records) {
    if (const DosError error = write_again(record.change); failed(error)) return error;
  }
  return DosError::none;
}

// Run under the lock: whoever held it last has either finished or died.
DosError ChangeJournal::make_whole() {
  if (const DosError error = read_header(); failed(error)) return error;
  if (!looked_for_power_cut_) {
    std::vector<Stored> records = records_of_epoch();
    const auto first_lost = std::find_if(records.begin(), records.end(), [&](const Stored& record) {
      return record.machine == machine_ && record.boot != boot_;
    });
    if (first_lost != records.end()) {
      // This machine has started again since it wrote these, and may have lost their writes to the files
      // along with whatever was written after them.
      const std::vector<Stored> lost(first_lost, records.end());
      if (const DosError error = write_again(lost); failed(error)) return error;
      if (const DosError error = checkpoint(); failed(error)) return error;
    } else if (!records.empty() && records.back().next != header_.end) {
      // The header lost its last update; the records themselves are sound.
      header_.end = records.back().next;
      header_.last = records.back().offset;
      header_.last_written = false;
    }
    looked_for_power_cut_ = true;
  }
  if (header_.last_written) return DosError::none;
  const std::optional<Stored> last = read_record(header_.last);
  if (last) {
    if (const DosError error = write_again(last->change); failed(error)) return error;
  } else {
    // The record never reached the disk whole, so it was never written to its files either.
    header_.end = header_.last;
    header_.last = 0;
  }
  header_.last_written = true;
  return write_header();
}

// The journal is written over again from the start of each epoch. It is grown ahead, with zeros that are
// really written, so that a commit finds its room on the disk already and has only data to sync.
DosError ChangeJournal::make_room(std::uint64_t end) {
  const auto size = file_->size();
  if (!size) return size.error();
  if (*size >= end) return DosError::none;
  const std::uint64_t new_size = (end + growth_step - 1) / growth_step * growth_step;
  const std::string zeros(static_cast<std::size_t>(new_size - *size), '\0');
  if (const DosError error = file_->write_at(*size, zeros); failed(error)) return error;
  return file_->sync();
}

DosError ChangeJournal::append(const ChangeRecord& change) {
  const std::string record = encode(change, header_.epoch, machine_, boot_);
  if (const DosError error = make_room(header_.end + record.size()); failed(error)) return error;
  if (const DosError error = file_->write_at(header_.end, record); failed(error)) return error;
  const Header before = header_;
  header_.last = header_.end;
  header_.end += record.size();
  header_.last_written = false;
  DosError error = write_header();
  if (!failed(error)) error = file_->sync_data();
  if (failed(error)) {
    // Nothing of the change has reached its files: let nobody take it for made.
    header_ = before;
    static_cast<void>(file_->write_at(before.end, std::string(record_head_size, '\0')));
    static_cast<void>(write_header());
  }
  return error;
}

void ChangeJournal::written() {
  header_.last_written = true;
  // A station that dies before this reaches the disk only makes the next one write the change again.
  static_cast<void>(write_header());
}

DosError ChangeJournal::checkpoint() {
  if (empty()) return DosError::none;
  // One record at a time: the epoch may be large.
  std::set<std::string> paths;
  for (std::uint64_t offset = first_record;;) {
    const std::optional<Stored> record = read_record(offset);
    if (!record) break;
    for (const FileAfterChange& file : record->change) paths.insert(file.path);
    offset = record->next;
  }
  for (const std::string& path : paths) {
    const DosError error = files_.sync_file(path);
    if (failed(error) && error != DosError::file_not_found && error != DosError::path_not_found) return error;
  }
  const Header before = header_;
  header_ = {.epoch = before.epoch + 1, .end = first_record, .last = 0, .last_written = true};
  DosError error = write_header();
  if (!failed(error)) error = file_->sync();
  if (failed(error)) header_ = before;
  return error;
}

bool ChangeJournal::large() const { return header_.end - first_record >= large_epoch; }
bool ChangeJournal::empty() const { return header_.end <= first_record; }

ChangeJournal::Hold::Hold(ChangeJournal& journal) : journal_(journal), error_(journal.lock()) {
  locked_ = !failed(error_);
  if (locked_) error_ = journal_.make_whole();
}

ChangeJournal::Hold::~Hold() {
  if (locked_) journal_.unlock();
}

std::string journal_path(FileSystem& files) {
  const auto directory = files.current_directory(files.current_drive());
  std::string path = directory ? *directory : std::string(1, files.current_drive()) + ":\\";
  if (path.back() != '\\') path += '\\';
  return path + "QTA.JNL";
}

DosError settle_journal(Station& station) {
  const std::string path = journal_path(station.files());
  if (!station.files().exists(path)) return DosError::none;
  ChangeJournal journal(station.files(), station.clock(), path, station.machine.name, station.machine.boot);
  const ChangeJournal::Hold hold(journal);
  if (failed(hold.error())) return hold.error();
  return journal.checkpoint();
}

}  // namespace qta::server
