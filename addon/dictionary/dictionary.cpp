#include "addon/dictionary/dictionary.h"

#include <algorithm>

#include "addon/dictionary/dd_index.h"
#include "addon/library/file_access.h"
#include "addon/library/paths.h"

namespace qta::addon {
namespace {

constexpr std::size_t record_lock_length = 257;
constexpr std::uint64_t tail_length = 512;
// A byte of the record file beyond any record offset, and beyond what an append locks.
constexpr std::uint64_t writer_mark = (std::uint64_t{1} << 32) + tail_length;

std::uint64_t size_of(File& file) {
  const auto size = file.size();
  if (!size) interror(IE_DDIO, RC_SHORTREAD);
  return *size;
}

DdIndex ddloadidx(File& file, int module) {
  const auto bytes = read_whole(file);
  auto index = bytes ? DdIndex::from_bytes(*bytes) : std::nullopt;
  if (!index) interror(module, RC_SHORTREAD);
  return std::move(*index);
}

// Where the next record goes: at the first of the last run of end marks, else at the end of the file.
std::uint64_t ddseekend(File& file) {
  const std::uint64_t size = size_of(file);
  ByteReader reader(file, IE_DDIO);
  for (std::uint64_t length = tail_length;; length *= 2) {
    const std::uint64_t start = size - std::min(size, length);
    reader.seek(start);
    const std::string tail = reader.read(size - start);
    const std::size_t mark = tail.rfind(end_mark);
    if (mark == std::string::npos) return size;
    const std::size_t data = tail.find_last_not_of(end_mark, mark);
    if (data != std::string::npos) return start + data + 1;
    if (start == 0) return 0;
  }
}

// A write that is taken back at the end of its scope, as far as the disk allows, unless it is kept.
class TentativeWrite {
 public:
  TentativeWrite(File& file, std::uint64_t offset) : file_(file), offset_(offset), old_size_(size_of(file)) {
    ByteReader reader(file, IE_DDIO);
    reader.seek(offset);
    old_bytes_ = reader.read(old_size_ - offset);
  }
  ~TentativeWrite() {
    if (kept_) return;
    static_cast<void>(write_bytes(file_, offset_, old_bytes_));
    static_cast<void>(file_.resize(old_size_));
  }
  TentativeWrite(const TentativeWrite&) = delete;
  TentativeWrite& operator=(const TentativeWrite&) = delete;

  void write(std::string_view bytes) {
    if (failed(write_bytes(file_, offset_, bytes)) || failed(file_.sync())) interror(IE_DDIO, RC_WRITEFAIL);
  }
  void keep() { kept_ = true; }

 private:
  File& file_;
  std::uint64_t offset_;
  std::uint64_t old_size_;
  std::string old_bytes_;
  bool kept_ = false;
};

}  // namespace

std::string index_name_of(std::string_view record_name) {
  const std::string name = filepart(record_name);
  return directory_of(record_name) + name.substr(0, name.find('.')) + ".idx";
}

DosError Dictionary::open(FileHandle& handle, const std::string& name) {
  auto file = open_shared(station_.files(), name, Access::read_write);
  if (file) handle = std::move(*file);
  return file.error();
}

DosError Dictionary::locate_and_open_records() {
  const DosError error = open(records_, record_name_);
  const auto directory = station_.environment.get("ZRDD");
  if (!failed(error) || !directory) return error;
  record_name_ = dirprefix(record_name_, *directory);
  return open(records_, record_name_);
}

DosError Dictionary::open_index() {
  if (station_.files().same_file(record_name_, index_name())) return DosError::access_denied;
  return open(index_, index_name());
}

void Dictionary::close() {
  records_.reset();
  index_.reset();
}

void Dictionary::reopen() {
  close();
  if (failed(open(records_, record_name_)) || failed(open_index())) interror(IE_DDFILES, RC_NOOPEN);
  // Where another program has taken the mark in the meantime, the two share the dictionary; neither can
  // then keep it to itself.
  if (writer_) static_cast<void>(take_writer_mark());
}

bool Dictionary::take_writer_mark() { return records_ && !failed(records_->lock(writer_mark, 1)); }

bool Dictionary::mark_as_writer() {
  writer_ = take_writer_mark();
  return writer_;
}

DosError Dictionary::open_alone(FileHandle& handle, const std::string& name) {
  auto file = station_.files().open(name, {Access::read_write, Sharing::deny_all, Guard::by_caller});
  if (file) handle = std::move(*file);
  return file.error();
}

// Those that cannot be had alone are taken up shared again, as they were.
bool Dictionary::keep_to_itself() {
  close();
  DosError error = open_alone(records_, record_name_);
  if (!failed(error)) error = open_alone(index_, index_name());
  if (error == DosError::file_not_found && records_) error = DosError::none;
  if (error == DosError::sharing_violation) {
    close();
    if (failed(open(records_, record_name_))) interror(IE_DDFILES, RC_NOOPEN);
    static_cast<void>(open_index());  // a missing index is for the rebuild to make
    if (writer_) static_cast<void>(take_writer_mark());
    return false;
  }
  if (failed(error)) interror(IE_DDFILES, RC_NOOPEN);
  if (writer_) static_cast<void>(take_writer_mark());
  return true;
}

std::vector<StoredRecord> Dictionary::ddfetch(std::string_view text, int module) {
  std::vector<StoredRecord> found;
  const DdIndex index = ddloadidx(*index_, module);
  ByteReader records = reader();
  for (const DdIndexEntry& entry : index.ddfind(text)) {
    records.seek(entry.offset);
    auto record = Read_Dd(records);
    if (!record || ddkey(*record) != entry.key.view()) interror(IE_DDIO, RC_SHORTREAD);
    found.push_back(std::move(*record));
  }
  return found;
}

void Dictionary::ddappend(const std::vector<DdRecord>& records) {
  // Every writer's range starts at byte 0, so this lock makes the whole append one step.
  const std::uint64_t grown_size = size_of(*index_) + records.size() * sizeof(DdIndexEntry);
  const RangeLock index_lock(station_.clock(), *index_, 0, grown_size);
  if (!index_lock.held()) interror(IE_DDIO, RC_NOTFOUND);

  DdIndex index = ddloadidx(*index_, IE_DDIO);
  const std::uint64_t end = ddseekend(*records_);
  std::string text;
  for (const DdRecord& record : records) {
    if (!index.ddaddkey(record, static_cast<std::uint32_t>(end + text.size()))) interror(IE_DDIO, RC_NOMEM);
    text += ddwrite(record);
  }
  text += end_mark;

  const RangeLock record_lock(station_.clock(), *records_, end, std::max(record_lock_length, text.size()));
  if (!record_lock.held()) interror(IE_DDIO, RC_NOTFOUND);

  // The records go first, so that the index never leads to what is not there.
  TentativeWrite new_records(*records_, end);
  new_records.write(text);
  TentativeWrite new_index(*index_, 0);
  new_index.write(index.bytes());
  new_index.keep();
  new_records.keep();
}

std::string Dictionary::ddpath(std::string_view name) const {
  return directory_of(record_name_).append(name);
}

std::optional<std::string> Dictionary::procedure_path(const ProcRecord& procedure) const {
  const std::string written = procedure.file_name.trimmed();
  const std::string name = filepart(written);
  if (!is_bare_name(name)) return std::nullopt;
  if (name != written && !station_.files().same_file(written, ddpath(name))) return std::nullopt;
  return ddpath(name);
}

}  // namespace qta::addon
