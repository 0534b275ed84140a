#include "server/change_journal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <random>

#include "platform/endings.h"
#include "support/fingerprint.h"

namespace qta::server {
namespace {

// Header, at byte 0:
//    0  8  "QTAJRNL3", or "QTAJRNL2" for an epoch begun by an earlier version
//    8  8  epoch
//   16  8  end of the epoch's records
//   24  8  offset of the epoch's last record, 0 when it has none
//   32  1  1 when the last record is known to have reached its files
//   33  8  checksum of the 33 bytes before it
// Record, from byte 512 on, one after the other; in version 3 each after the first from the start of a
// page of 4096 bytes:
//    0  4  "CHNG"
//    4  4  length of the whole record
//    8  8  epoch
//   16  8  checksum of the record without these 8 bytes
//   24     machine (1-byte length and text), boot (the same), the number of files (2 bytes), and for each:
//          path (2-byte length and text), flags (1 bit cut, 2 final size), cut length (8), final size (8),
//          the number of ranges (4), and for each: offset (8), length (4), the bytes
constexpr std::string_view header_stem = "QTAJRNL";
constexpr char version = '3';
// Version 3 begins each record on a page of its own, so that a commit's sync writes one page of the disk for
// a small change; it checks records by a hash of their 8-byte words. An epoch begun in version 2 goes on
// as it was.
constexpr std::uint8_t paged_format = 3;
constexpr std::uint64_t record_page = 4096;
constexpr std::string_view record_mark = "CHNG";
constexpr std::uint64_t first_record = 512;
constexpr std::size_t header_body_size = 33;
constexpr std::size_t header_size = header_body_size + 8;
constexpr std::size_t record_head_size = 24;
constexpr std::size_t checksum_at = 16;
// Far beyond any journal, and below the bytes that the host reserves for itself.
constexpr std::uint64_t lock_byte = 0x40000000;
constexpr int lock_patience_milliseconds = 30'000;
// Each station's own lock lies on one of these bytes, picked at random, above the journal's lock.
constexpr std::uint64_t first_witness_byte = lock_byte + 1;
constexpr std::uint64_t witness_bytes = std::uint64_t{1} << 29;
// A checkpoint syncs every file of the epoch, so it waits until the epoch has some size.
constexpr std::uint64_t large_epoch = 8 * 1024 * 1024;
// The journal grows ahead by up to this much beyond what its records need.
constexpr std::uint64_t growth_step = 1024 * 1024;
constexpr std::uint8_t has_cut = 1;
constexpr std::uint8_t has_final_size = 2;
constexpr std::uint64_t most_in_4_bytes = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t most_in_2_bytes = std::numeric_limits<std::uint16_t>::max();

constexpr std::uint64_t fnv_start = 14695981039346656037U;
std::uint64_t fnv_over(std::uint64_t hash, std::string_view bytes) {
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211U;
  return hash;
}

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
  void put(std::size_t at, std::uint64_t value, int bytes) {
    for (int place = 0; place < bytes; ++place)
      out_[at + place] = static_cast<char>((value >> (8 * place)) & 0xFF);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {}
  bool sound() const { return sound_; }
  bool used_up() const { return in_.empty(); }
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

// FNV-1a over 8 bytes at a time, little-endian, and the bytes that are left one by one.
std::uint64_t word_hash_over(std::uint64_t hash, std::string_view bytes) {
  constexpr std::uint64_t prime = 1099511628211U;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    for (int place = 7; place >= 0; --place)
      word = word << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(place)]);
    hash = (hash ^ word) * prime;
  }
  return fnv_over(hash, bytes.substr(at));
}

std::uint64_t checksum_of(std::string_view record, std::uint8_t format) {
  const std::string_view before = record.substr(0, checksum_at);
  const std::string_view after = record.substr(checksum_at + 8);
  if (format >= paged_format) return word_hash_over(word_hash_over(fnv_start, before), after);
  return fnv_over(fnv_over(fnv_start, before), after);
}

// Where the record after one of `length` bytes at `offset` begins.
std::uint64_t next_record(std::uint64_t offset, std::uint64_t length, std::uint8_t format) {
  const std::uint64_t end = offset + length;
  return format >= paged_format ? (end + record_page - 1) / record_page * record_page : end;
}

// What the record format cannot hold: its lengths have 4 bytes and its counts of files 2.
bool fits_the_format(const ChangeView& change) {
  if (change.size() > most_in_2_bytes) return false;
  std::uint64_t length = record_head_size + 2 * 256 + 2;
  for (const FileChangeView& file : change) {
    if (file.path.size() > most_in_2_bytes || file.ranges.size() > most_in_4_bytes) return false;
    length += 2 + file.path.size() + 1 + 16 + 4;
    for (const auto& [offset, bytes] : file.ranges) {
      if (bytes.size() > most_in_4_bytes) return false;
      length += 12 + bytes.size();
    }
    if (length > most_in_4_bytes) return false;
  }
  return true;
}

std::string encode(const ChangeView& change, std::uint64_t epoch, std::uint8_t format,
                   const std::string& machine, const std::string& boot) {
  std::size_t length = record_head_size + 2 + machine.size() + boot.size() + 2;
  for (const FileChangeView& file : change) {
    length += 2 + file.path.size() + 21;
    for (const auto& range : file.ranges) length += 12 + range.second.size();
  }
  Encoder out;
  out.bytes().reserve(length);
  out.bytes().append(record_mark);
  out.number(0, 4);
  out.number(epoch, 8);
  out.number(0, 8);
  out.text(std::string_view(machine).substr(0, 255), 1);
  out.text(std::string_view(boot).substr(0, 255), 1);
  out.number(change.size(), 2);
  for (const FileChangeView& file : change) {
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
  out.put(4, out.bytes().size(), 4);
  out.put(checksum_at, checksum_of(out.bytes(), format), 8);
  return std::move(out.bytes());
}

}  // namespace

ChangeView view_of(const ChangeRecord& change) {
  ChangeView view;
  view.reserve(change.size());
  for (const FileAfterChange& file : change) {
    FileChangeView& into = view.emplace_back(
        FileChangeView{.path = file.path, .cut_to = file.cut_to, .final_size = file.final_size});
    into.ranges.reserve(file.ranges.size());
    for (const auto& [offset, bytes] : file.ranges) into.ranges.emplace_back(offset, bytes);
  }
  return view;
}

namespace {

bool decode_files(Decoder& in, ChangeRecord& change) {
  in.text(1);  // the machine
  in.text(1);  // its boot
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
  return in.sound() && in.used_up();
}

DosError read_exactly(File& file, std::uint64_t offset, std::string& bytes) {
  const auto count = file.read_at(offset, bytes);
  if (!count) return count.error();
  return *count == bytes.size() ? DosError::none : DosError::read_fault;
}

bool is_symbolic_link(const std::string& host_path) {
  std::error_code error;
  return std::filesystem::is_symlink(host_path, error);
}

DrivePath drive_path_of(std::string_view full) {
  DrivePath path;
  for (std::size_t start = 3; start < full.size();) {
    const std::size_t end = std::min(full.find('\\', start), full.size());
    if (end > start) path.emplace_back(full.substr(start, end - start));
    start = end + 1;
  }
  return path;
}

bool gone(DosError error) { return error == DosError::file_not_found || error == DosError::path_not_found; }

using Span = std::pair<std::uint64_t, std::uint64_t>;  // from, to

// Bytes of one file, joined where they meet or overlap.
class ByteSpans {
 public:
  void add(Span span) {
    auto [from, to] = span;
    auto next = spans_.upper_bound(from);
    if (next != spans_.begin() && std::prev(next)->second >= from) --next;
    while (next != spans_.end() && next->first <= to) {
      from = std::min(from, next->first);
      to = std::max(to, next->second);
      next = spans_.erase(next);
    }
    spans_.emplace(from, to);
  }

  // The parts of the span that none of them covers, in order.
  void add_missing(Span span, std::vector<Span>& into) const {
    auto [from, to] = span;
    auto next = spans_.upper_bound(from);
    if (next != spans_.begin() && std::prev(next)->second > from) --next;
    for (; next != spans_.end() && next->first < to && from < to; ++next) {
      if (next->first > from) into.emplace_back(from, next->first);
      from = std::max(from, next->second);
    }
    if (from < to) into.emplace_back(from, to);
  }

 private:
  std::map<std::uint64_t, std::uint64_t> spans_;
};

using Spans = std::vector<Span>;

// Bytes that a change of the epoch wrote to a file: the change's number in the epoch, and where.
struct Written {
  std::size_t change;
  Span span;
};

// By change and file, the parts of the change's ranges that no later change writes again.
using LastWritten = std::map<std::pair<std::size_t, std::string>, Spans>;

// From what the changes wrote, by file and in order: going from the last change back, each keeps what none
// after it covers.
LastWritten last_written_of(const std::map<std::string, std::vector<Written>>& by_file) {
  LastWritten last_written;
  for (const auto& [path, written] : by_file) {
    ByteSpans later;
    for (auto each = written.rbegin(); each != written.rend(); ++each) {
      later.add_missing(each->span, last_written[{each->change, path}]);
      later.add(each->span);
    }
  }
  return last_written;
}

// What is left to write of a change to a file: its bytes within the spans, and its cut and length as they
// stand.
FileAfterChange part_left(const FileAfterChange& file, Spans spans) {
  FileAfterChange part{.path = file.path, .cut_to = file.cut_to, .final_size = file.final_size};
  std::sort(spans.begin(), spans.end());
  auto span = spans.begin();
  for (const auto& [offset, bytes] : file.ranges) {
    for (; span != spans.end() && span->first < offset + bytes.size(); ++span)
      part.ranges.emplace_back(span->first, bytes.substr(span->first - offset, span->second - span->first));
  }
  return part;
}

}  // namespace

DosError apply_change(File& file, const FileAfterChange& change) {
  if (change.cut_to) {
    if (const DosError error = file.resize(*change.cut_to); failed(error)) return error;
  }
  // Ranges that follow one another without a gap, as records and nodes appended, go in one write.
  constexpr std::size_t most_joined = 256 * 1024;
  std::string joined;
  const auto& ranges = change.ranges;
  for (std::size_t first = 0; first < ranges.size();) {
    std::size_t last = first + 1;
    std::size_t length = ranges[first].second.size();
    while (last < ranges.size() && ranges[last].first == ranges[first].first + length &&
           length + ranges[last].second.size() <= most_joined)
      length += ranges[last++].second.size();
    std::string_view bytes = ranges[first].second;
    if (last > first + 1) {
      joined.clear();
      for (std::size_t index = first; index < last; ++index) joined += ranges[index].second;
      bytes = joined;
    }
    if (const DosError error = file.write_at(ranges[first].first, bytes); failed(error)) return error;
    first = last;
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

DosError ChangeJournal::refuse(DosError error, const std::string& what) {
  problem_ = "The journal " + path_ + " " + what;
  return error;
}

DosError ChangeJournal::damaged(const std::string& what) {
  return refuse(DosError::bad_format,
                "is damaged (" + what +
                    "). Nothing more is written to the books until it is mended: see \"After a crash\" in "
                    "the README.");
}

DosError ChangeJournal::open_file(bool creating) {
  if (file_) return DosError::none;
  if (const auto entry = files_.describe(path_); entry && entry->is_directory())
    return refuse(DosError::access_denied, "is a directory, not a file. Remove it or rename it.");
  if (Drive* drive = files_.drive(path_.empty() ? files_.current_drive() : path_[0])) {
    const auto full = files_.full_path(path_);
    if (full && full->size() > 2) {
      if (const auto host = drive->host_path(drive_path_of(*full)); host && is_symbolic_link(*host))
        return refuse(DosError::access_denied,
                      "is a symbolic link. The journal must be a file of its own: remove the link.");
    }
  }
  const OpenMode mode{Access::read_write, Sharing::deny_none, Guard::by_caller};
  auto opened = files_.open(path_, mode);
  if (!opened && (opened.error() == DosError::access_denied || opened.error() == DosError::write_protected))
    return refuse(opened.error(),
                  "cannot be written. Every station needs to write it: check its owner and permissions, "
                  "and that the drive is not read-only.");
  if (!opened && opened.error() == DosError::file_not_found && creating) {
    opened = files_.create(path_, Creation::must_be_new, Sharing::deny_none, Guard::by_caller);
    if (!opened && opened.error() == DosError::file_exists) opened = files_.open(path_, mode);
    if (opened) {
      if (const DosError error = files_.sync_file(path_); failed(error)) return error;
    }
  }
  if (!opened) return opened.error();
  file_ = std::move(*opened);
  known_size_ = 0;
  return DosError::none;
}

DosError ChangeJournal::lock() {
  problem_.clear();
  waited_ = false;
  if (const DosError error = open_file(true); failed(error)) return error;
  locked_in_ = file_->locks_kept_here() ? file_->take_to_itself() : 0;
  DosError error = DosError::none;
  for (Backoff backoff(clock_, lock_patience_milliseconds);;) {
    error = file_->lock(lock_byte, 1);
    if (error != DosError::lock_violation) break;
    if (!std::exchange(waited_, true) && tell_waiting_) tell_waiting_(true);
    if (!backoff.pause()) break;
  }
  if (waited_ && tell_waiting_) tell_waiting_(false);
  if (error == DosError::invalid_handle) return locks_lost();
  if (failed(error)) return error;
  if (const DosError kept = check_locks_kept(); failed(kept)) {
    unlock();
    return kept;
  }
  return DosError::none;
}

void ChangeJournal::unlock() {
  if (file_) static_cast<void>(file_->unlock(lock_byte, 1));
}

DosError ChangeJournal::witness_locks() {
  if (witness_file_ || locks_forgotten_) return DosError::none;
  if (const DosError error = open_file(true); failed(error)) return error;
  auto second = files_.open(path_, {Access::read_write, Sharing::deny_none, Guard::by_caller});
  if (!second) return second.error();
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::uint64_t byte =
        first_witness_byte + (std::uint64_t{random()} << 16 ^ random()) % witness_bytes;
    const DosError error = file_->lock(byte, 1);
    if (error == DosError::lock_violation) continue;  // another station's, by chance
    if (failed(error)) return error;
    witness_byte_ = byte;
    witness_file_ = std::move(*second);
    return DosError::none;
  }
  return DosError::lock_violation;
}

DosError ChangeJournal::check_locks_kept() {
  if (locks_forgotten_) return locks_lost();
  // Where none could be taken yet (the journal could not be opened), there is nothing to look at.
  if (!witness_file_) {
    static_cast<void>(witness_locks());
    return DosError::none;
  }
  if (file_->locks_kept_here()) return DosError::none;
  const DosError error = witness_file_->lock(witness_byte_, 1);
  if (error == DosError::lock_violation) {
    locks_kept_at_ = std::chrono::steady_clock::now();
    return DosError::none;
  }
  if (!failed(error)) static_cast<void>(witness_file_->unlock(witness_byte_, 1));
  // A server that keeps a file's handle from working once its locks are gone says so this way.
  if (!failed(error) || error == DosError::invalid_handle) return locks_lost();
  return error;
}

DosError ChangeJournal::check_locks_kept_lately() {
  constexpr auto moment = std::chrono::milliseconds(20);
  if (!locks_forgotten_ && witness_file_ && std::chrono::steady_clock::now() - locks_kept_at_ < moment)
    return DosError::none;
  return check_locks_kept();
}

DosError ChangeJournal::locks_lost() {
  locks_forgotten_ = true;
  problem_ =
      "The drive's server no longer holds the locks of this station (it was restarted, or lost touch with "
      "this machine), so other stations may have taken them. To keep the books whole, this station writes "
      "nothing more: start it again. What it had not shown as posted was not posted.";
  return DosError::invalid_handle;
}

std::optional<ChangeJournal::Header> ChangeJournal::decode_header(std::string_view bytes,
                                                                  bool& legacy) const {
  Decoder in(bytes);
  const std::string_view mark = bytes.substr(0, header_stem.size() + 1);
  in.take(mark.size());
  const bool stem = mark.size() == header_stem.size() + 1 && mark.starts_with(header_stem);
  legacy = stem && mark.back() == '1';
  if (!legacy && !(stem && (mark.back() == '2' || mark.back() == version))) return std::nullopt;
  Header header;
  header.format = static_cast<std::uint8_t>(mark.back() - '0');
  header.epoch = in.number(8);
  header.end = in.number(8);
  header.last = in.number(8);
  header.last_written = in.number(1) != 0;
  if (!legacy && in.number(8) != fnv_over(fnv_start, bytes.substr(0, header_body_size))) return std::nullopt;
  if (!in.sound()) return std::nullopt;
  return header;
}

// One read on the way of every commit; whether the records lie within the file is seen by whatever reads or
// appends them.
DosError ChangeJournal::read_header() {
  std::string bytes(header_size, '\0');
  const auto count = file_->read_at(0, bytes);
  if (!count) return count.error();
  bytes.resize(*count);
  const auto zero = [](char byte) { return byte == '\0'; };
  if (std::all_of(bytes.begin(), bytes.end(), zero)) {
    std::string start(first_record + record_head_size, '\0');
    const auto read = file_->read_at(0, start);
    if (!read) return read.error();
    start.resize(*read);
    if (!std::all_of(start.begin(), start.end(), zero)) return damaged("its header is blank");
    // A new journal, or one whose first header never reached the disk: nothing in it was ever written. The
    // header is on the disk before any record, which a commit syncs alone.
    header_ = {.epoch = 1, .end = first_record, .last = 0, .last_written = true};
    started_epoch();
    return sync_header();
  }
  if (bytes.starts_with(header_stem) && bytes.size() > header_stem.size() &&
      bytes[header_stem.size()] > version && bytes[header_stem.size()] <= '9')
    return refuse(DosError::bad_format,
                  "was written by a later version of the suite, which this one cannot read. Use that version "
                  "on every station.");
  bool legacy = false;
  const std::optional<Header> header = decode_header(bytes, legacy);
  if (!header) return damaged("its header does not check out");
  const bool bounded = header->epoch != 0 && header->end >= first_record &&
                       (header->last == 0 ? header->end == first_record
                                          : header->last >= first_record && header->last < header->end);
  if (!bounded) return damaged("its header points outside its records");
  const bool new_epoch = header->epoch != header_.epoch || header->end < seen_end_;
  header_ = *header;
  if (new_epoch) started_epoch();
  return DosError::none;
}

// Whether the header's records lie within the file.
DosError ChangeJournal::check_end() {
  const auto size = file_->size();
  if (!size) return size.error();
  if (header_.end > first_record && header_.end > *size) return damaged("its header points beyond its end");
  return DosError::none;
}

void ChangeJournal::started_epoch() {
  seen_epoch_ = 0;
  seen_end_ = 0;
  seen_paths_.clear();
  if (own_epoch_ != header_.epoch) own_paths_.clear();
  own_epoch_ = header_.epoch;
}

DosError ChangeJournal::write_header() {
  Encoder out;
  out.bytes().append(header_stem);
  // A journal that an earlier version began is written on in its format until its next epoch.
  out.bytes().push_back(header_.format >= paged_format ? version : '2');
  out.number(header_.epoch, 8);
  out.number(header_.end, 8);
  out.number(header_.last, 8);
  out.number(header_.last_written ? 1 : 0, 1);
  out.number(fnv_over(fnv_start, out.bytes()), 8);
  return file_->write_at(0, out.bytes());
}

DosError ChangeJournal::sync_header() {
  if (const DosError error = write_header(); failed(error)) return error;
  return file_->sync_data();
}

// A record of the epoch that lies wholly before `end`. Its length is checked against the journal before
// any room is taken for it.
ChangeJournal::Reading ChangeJournal::read_record(std::uint64_t offset, std::uint64_t end,
                                                  const Header& header, Stored& stored, DosError& error) {
  const std::uint64_t epoch = header.epoch;
  if (offset + record_head_size > end) return Reading::torn;
  std::string head(record_head_size, '\0');
  if (error = read_exactly(*file_, offset, head); failed(error)) return Reading::failed;
  Decoder in(head);
  if (in.take(record_mark.size()) != record_mark) return Reading::torn;
  const std::uint64_t length = in.number(4);
  if (in.number(8) != epoch || length < record_head_size || length > end - offset) return Reading::torn;
  const std::uint64_t checksum = in.number(8);
  std::string record(length, '\0');
  if (error = read_exactly(*file_, offset, record); failed(error)) return Reading::failed;
  if (checksum_of(record, header.format) != checksum) return Reading::torn;
  Decoder body(std::string_view(record).substr(record_head_size));
  stored = {.offset = offset, .next = next_record(offset, length, header.format)};
  if (!decode_files(body, stored.change)) return Reading::torn;
  return Reading::sound;
}

// Every record of the epoch in order, each read sound, or the journal is damage. Only the last record, while
// it is not marked as written, may be torn: it never reached the disk whole, nor its files, and is dropped.
// A reading that begins after the first record must begin where one does, and only while the last is marked
// as written.
template <class Each>
DosError ChangeJournal::each_record(Each each, std::uint64_t from) {
  if (const DosError error = check_end(); failed(error)) return error;
  std::uint64_t previous = 0;
  for (std::uint64_t offset = from; offset < header_.end;) {
    Stored stored;
    DosError error = DosError::none;
    const Reading reading = read_record(offset, header_.end, header_, stored, error);
    if (reading == Reading::failed) return error;
    const bool is_last = offset == header_.last;
    if (reading == Reading::torn || (is_last && stored.next != header_.end) ||
        (!is_last && stored.next > header_.last)) {
      if (!is_last || header_.last_written)
        return damaged("its record at byte " + std::to_string(offset) + " cannot be read");
      header_.end = header_.last;
      header_.last = previous;
      header_.last_written = true;
      return write_header();
    }
    if (const DosError failure = each(stored); failed(failure)) return failure;
    previous = offset;
    offset = stored.next;
  }
  return DosError::none;
}

// Writes the change to its files again, each under its exclusive latch, all of them taken before any is
// written, in the order of their names, as every station takes them.
DosError ChangeJournal::write_again(const ChangeRecord& change, bool marked_written) {
  std::vector<const FileAfterChange*> order;
  for (const FileAfterChange& file : change) order.push_back(&file);
  std::sort(order.begin(), order.end(),
            [](const auto* one, const auto* other) { return one->path < other->path; });
  std::vector<FileHandle> targets;
  std::vector<const FileAfterChange*> changes;
  for (const FileAfterChange* file : order) {
    auto opened = files_.open(file->path, {Access::read_write, Sharing::deny_none, Guard::by_caller});
    // A file that is gone was removed after a checkpoint that this change had no part in. One that a
    // running station holds for itself alone has had every change written that names it, unless the
    // change is the one not yet marked as written: that one its station is still writing.
    if (!opened &&
        (gone(opened.error()) || (marked_written && opened.error() == DosError::sharing_violation)))
      continue;
    if (!opened) return opened.error();
    targets.push_back(std::move(*opened));
    changes.push_back(file);
  }
  std::size_t latched = 0;
  DosError error = DosError::none;
  for (; latched < targets.size(); ++latched) {
    if (error = targets[latched]->latch(LatchMode::exclusive); failed(error)) break;
  }
  for (std::size_t index = 0; index < latched && !failed(error); ++index)
    error = apply_change(*targets[index], *changes[index]);
  for (std::size_t index = 0; index < latched; ++index) targets[index]->unlatch();
  for (const FileHandle& target : targets) {
    if (const DosError closing = target->close(); !failed(error)) error = closing;
  }
  return error;
}

// The epoch's changes in order, while other stations work on: each byte is written only as the last change
// that wrote it left it, so that no file is ever seen as an older change left it. Where the changes were all
// written, nothing then differs from what is in the files; where a power cut took some back, they end as the
// changes made them all the same. The bytes that later changes write again are found first, from the last
// change back; the changes' cuts and lengths are written as they stand.
DosError ChangeJournal::write_epoch_again() {
  std::map<std::string, std::vector<Written>> by_file;
  std::size_t changes = 0;
  if (const DosError error = each_record(
          [&](const Stored& stored) {
            for (const FileAfterChange& file : stored.change) {
              for (const auto& [offset, bytes] : file.ranges)
                by_file[file.path].push_back({changes, {offset, offset + bytes.size()}});
            }
            ++changes;
            return DosError::none;
          },
          first_record);
      failed(error))
    return error;
  LastWritten last_written = last_written_of(by_file);
  by_file.clear();
  std::size_t change = 0;
  return each_record(
      [&](const Stored& stored) {
        ChangeRecord left;
        for (const FileAfterChange& file : stored.change) {
          const auto found = last_written.find({change, file.path});
          FileAfterChange part =
              part_left(file, found != last_written.end() ? std::move(found->second) : Spans{});
          if (!part.ranges.empty() || part.cut_to || part.final_size) left.push_back(std::move(part));
        }
        ++change;
        if (left.empty()) return DosError::none;
        return write_again(left, stored.offset != header_.last || header_.last_written);
      },
      first_record);
}

// Records of the epoch that lie beyond the header's end. A commit syncs its record alone, so a power cut of
// this machine or of the drive's server can take the header back behind records that reached the disk; each
// sound one is taken in as the last, not known to have reached its files. One read where there are none.
DosError ChangeJournal::take_in_records_beyond(bool& found) {
  found = false;
  for (;;) {
    std::string head(record_head_size, '\0');
    const auto count = file_->read_at(header_.end, head);
    if (!count) return count.error();
    Decoder in(std::string_view(head).substr(0, *count));
    if (*count < record_head_size || in.take(record_mark.size()) != record_mark) return DosError::none;
    in.number(4);
    if (in.number(8) != header_.epoch) return DosError::none;
    const auto size = file_->size();
    if (!size) return size.error();
    Stored stored;
    DosError error = DosError::none;
    const Reading reading = read_record(header_.end, *size, header_, stored, error);
    if (reading == Reading::failed) return error;
    if (reading != Reading::sound) return DosError::none;
    found = true;
    header_.last = header_.end;
    header_.end = stored.next;
    header_.last_written = false;
  }
}

// Run under the lock: whoever held it last has either finished or died.
DosError ChangeJournal::make_whole() {
  if (const DosError error = read_header(); failed(error)) return error;
  bool header_behind = false;
  if (const DosError error = take_in_records_beyond(header_behind); failed(error)) return error;
  if (!replayed_ || header_behind) {
    // Whatever a power cut of any machine took from the files, the journal still holds: write the whole
    // epoch again, in order, and have it on the disk before a new epoch begins. A header that a power cut
    // took back says that one struck while this station was running.
    if (const DosError error = write_epoch_again(); failed(error)) return error;
    if (const DosError error = checkpoint(); failed(error)) return error;
    replayed_ = true;
    return DosError::none;
  }
  if (header_.last_written) return DosError::none;
  return write_last_again();
}

DosError ChangeJournal::write_last_again() {
  if (const DosError error = check_end(); failed(error)) return error;
  Stored last;
  DosError error = DosError::none;
  const Reading reading = read_record(header_.last, header_.end, header_, last, error);
  if (reading == Reading::failed) return error;
  if (reading == Reading::sound && last.next == header_.end) {
    if (error = write_again(last.change, false); failed(error)) return error;
    header_.last_written = true;
    return write_header();
  }
  // The record never reached the disk whole, so it was never written to its files either: the reading of
  // the whole epoch drops it, once it has found every record before it sound.
  return each_record([](const Stored&) { return DosError::none; }, first_record);
}

// The journal is written over again from the start of each epoch. It is grown ahead, with zeros that are
// really written, so that a commit finds its room on the disk already and has only data to sync; never by
// more than a step beyond what the records need.
DosError ChangeJournal::make_room(std::uint64_t end) {
  if (known_size_ >= end) return DosError::none;
  const auto size = file_->size();
  if (!size) return size.error();
  if (header_.end > first_record && header_.end > *size) return damaged("its header points beyond its end");
  known_size_ = *size;
  if (*size >= end) return DosError::none;
  const std::uint64_t new_size = (end + growth_step - 1) / growth_step * growth_step;
  if (const DosError error = file_->write_zeros(*size, new_size); failed(error)) return error;
  if (const DosError error = file_->sync(); failed(error)) return error;
  known_size_ = new_size;
  return DosError::none;
}

DosError ChangeJournal::append_view(const ChangeView& change) {
  if (!fits_the_format(change))
    return refuse(DosError::not_enough_memory,
                  "cannot hold a change this large. Nothing of it was written; make it in smaller parts.");
  const std::string record = encode(change, header_.epoch, header_.format, machine_, boot_);
  const std::uint64_t next = next_record(header_.end, record.size(), header_.format);
  if (const DosError error = make_room(next); failed(error)) return error;
  const Header before = header_;
  header_.last = header_.end;
  header_.end = next;
  header_.last_written = false;
  // Every station is told that a change may be half written before any of it is on the disk. Only the
  // record is synced, so that the commit writes one place of the disk: a power cut may take the header back
  // behind it, which the next hold finds (take_in_records_beyond).
  DosError error = write_header();
  if (!failed(error)) error = file_->write_synced(before.end, record);
  if (failed(error)) {
    // Nothing of the change has reached its files, and whatever part of the record reached the disk must
    // never pass for made: its head is wiped and the header put back, on the disk too.
    header_ = before;
    static_cast<void>(file_->write_at(before.end, std::string(record_head_size, '\0')));
    static_cast<void>(sync_header());
    return error;
  }
  if (own_epoch_ != header_.epoch) {
    own_paths_.clear();
    own_epoch_ = header_.epoch;
  }
  for (const FileChangeView& file : change) own_paths_.emplace(file.path);
  // A record that follows those seen is seen too: a checkpoint need not read it again.
  if (seen_epoch_ != header_.epoch && before.end == first_record) {
    seen_epoch_ = header_.epoch;
    seen_end_ = first_record;
    seen_paths_.clear();
  }
  if (seen_epoch_ == header_.epoch && seen_end_ == before.end) {
    for (const FileChangeView& file : change) seen_paths_.emplace(file.path);
    seen_end_ = header_.end;
  }
  appended_ = {header_.epoch, header_.last};
  return DosError::none;
}

void ChangeJournal::written() {
  header_.last_written = true;
  // A station that dies before this reaches the disk only makes the next one write the change again. One
  // that has the journal to itself leaves that to whoever comes next: a station that comes to use the
  // journal, to lock it, makes this one give it up first, and then finds the change not marked as written.
  if (alone_now()) return;
  static_cast<void>(write_header());
}

DosError ChangeJournal::checkpoint() {
  if (empty()) return DosError::none;
  // The records already seen are known by their files; the others are read one at a time, since the epoch
  // may be large.
  const bool seen = header_.last_written && seen_epoch_ == header_.epoch && seen_end_ >= first_record &&
                    seen_end_ <= header_.end;
  std::set<std::string> paths = seen ? seen_paths_ : std::set<std::string>{};
  if (const DosError error = each_record(
          [&](const Stored& stored) {
            for (const FileAfterChange& file : stored.change) paths.insert(file.path);
            return DosError::none;
          },
          seen ? seen_end_ : first_record);
      failed(error))
    return error;
  for (const std::string& path : paths) {
    const DosError error = files_.sync_file(path);
    if (failed(error) && !gone(error)) return error;
  }
  return begin_epoch();
}

DosError ChangeJournal::begin_epoch() {
  const Header before = header_;
  header_ = {.epoch = before.epoch + 1, .end = first_record, .last = 0, .last_written = true};
  if (const DosError error = sync_header(); failed(error)) {
    header_ = before;
    return error;
  }
  started_epoch();
  return DosError::none;
}

bool ChangeJournal::large() const { return header_.end - first_record >= large_epoch; }
bool ChangeJournal::empty() const { return header_.end <= first_record; }

bool ChangeJournal::peek_header(std::optional<Header>& header) {
  header.reset();
  if (alone_now()) {
    header = header_;
    return true;
  }
  if (!file_ && failed(open_file(false))) return files_.exists(path_);
  std::array<char, header_size> bytes{};
  const auto count = file_->read_at(0, bytes);
  if (!count) return true;
  if (*count == 0) return false;
  bool legacy = false;
  header = decode_header({bytes.data(), *count}, legacy);
  return true;
}

bool ChangeJournal::may_be_unwritten() {
  std::optional<Header> header;
  return peek_header(header) && (!header || !header->last_written);
}

bool ChangeJournal::may_name(const std::string& path) {
  std::optional<Header> header;
  if (!peek_header(header)) return false;
  if (!header) return true;
  if (header->epoch != seen_epoch_ || header->end < seen_end_) {
    seen_epoch_ = header->epoch;
    seen_end_ = first_record;
    seen_paths_.clear();
  }
  // The records that the header covers were written before it, but for the last while it is not marked as
  // written: one that cannot be read may name the file. Read those not yet seen.
  while (seen_end_ < header->end) {
    Stored stored;
    DosError error = DosError::none;
    if (read_record(seen_end_, header->end, *header, stored, error) != Reading::sound) return true;
    for (const FileAfterChange& file : stored.change) seen_paths_.insert(file.path);
    seen_end_ = stored.next;
  }
  return seen_paths_.contains(path);
}

ChangeJournal::Hold::Hold(ChangeJournal& journal, Settling settling)
    : journal_(journal), error_(journal.lock()) {
  locked_ = !failed(error_);
  if (!locked_) return;
  const bool making_whole = settling == Settling::make_whole;
  // Nobody else has locked the journal since this station last read it: it is as the station left it.
  if (journal_.as_left(making_whole)) return;
  error_ = making_whole ? journal_.make_whole() : journal_.read_header();
  journal_.alone_in_ = failed(error_) ? 0 : journal_.locked_in_;
}

bool ChangeJournal::unwritten_at(std::uint64_t epoch, std::uint64_t offset) const {
  return header_.epoch == epoch && header_.last == offset && !header_.last_written;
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

std::string journal_path_for(FileSystem& files, std::string_view directory) {
  const auto full = files.full_path(directory);
  if (!full) return journal_path(files);
  for (std::string place = *full;;) {
    if (place.back() != '\\') place += '\\';
    if (files.exists(place + "QTA.JNL")) return place + "QTA.JNL";
    if (place.size() <= 3) break;
    place.pop_back();
    place.erase(place.rfind('\\') + 1);
  }
  return journal_path(files);
}

DosError settle_journal(Station& station, const std::string& path, std::string* problem) {
  if (!station.files().exists(path)) return DosError::none;
  ChangeJournal journal(station.files(), station.clock(), path, station.machine.name, station.machine.boot);
  DosError error = DosError::none;
  {
    const ChangeJournal::Hold hold(journal);
    error = failed(hold.error()) ? hold.error() : journal.checkpoint();
  }
  if (problem != nullptr) *problem = journal.problem();
  return error;
}

DosError settle_journal(Station& station) { return settle_journal(station, journal_path(station.files())); }

std::optional<std::string> journal_problem(Station& station) {
  const std::string path = journal_path(station.files());
  if (!station.files().exists(path)) return std::nullopt;
  ChangeJournal journal(station.files(), station.clock(), path, station.machine.name, station.machine.boot);
  { const ChangeJournal::Hold hold(journal); }
  if (journal.problem().empty()) return std::nullopt;
  return journal.problem();
}

int settle_journals_then(Station& station, const Arguments& arguments,
                         int (*body)(Station&, const Arguments&)) {
  std::set<std::string> journals{journal_path(station.files())};
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument[0] == '/' || argument[0] == '-') continue;
    // A directory, or the directory of a file or a pattern.
    std::string directory = argument;
    if (const auto entry = station.files().describe(argument); !entry || !entry->is_directory()) {
      const std::size_t cut = directory.find_last_of("\\:");
      if (cut == std::string::npos) continue;
      directory.erase(cut + 1);
    }
    journals.insert(journal_path_for(station.files(), directory));
  }
  for (const std::string& path : journals) {
    std::string problem;
    if (const DosError error = settle_journal(station, path, &problem); failed(error)) {
      if (problem.empty())
        problem = "The journal " + path + " cannot be settled (DOS error " +
                  std::to_string(error_number(error)) +
                  "), so the files that it may name are left as they are.";
      throw StationExit{.code = 1, .message = problem + " Nothing was copied, restored or moved.\n"};
    }
  }
  return body(station, arguments);
}

}  // namespace qta::server
