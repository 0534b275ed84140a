#include "server/file_set.h"

#include <algorithm>
#include <utility>

#include "server/keyed_pair.h"
#include "support/text.h"

namespace qta::server {
namespace {

bool has(const SetEntry& entry, int mode_bits) { return (entry.mode & mode_bits) != 0; }

// The places of the entries in the order of their names, which is the same for every station.
std::vector<int> opening_order(const std::vector<SetEntry>& entries) {
  std::vector<std::pair<std::string, int>> names;
  for (const SetEntry& entry : entries)
    names.emplace_back(capitals(entry.name), static_cast<int>(names.size()));
  std::sort(names.begin(), names.end());
  std::vector<int> places;
  for (const auto& [name, place] : names) places.push_back(place);
  return places;
}

// Having these open is what keeps other stations from taking them exclusively, so they never lend their
// handle.
bool must_stay_open(const std::string& name) {
  const std::string folded = capitals(name);
  return contains(folded, "COMP") || contains(folded, "DPT") || contains(folded, "VEND");
}

int engine_mode(const SetEntry& entry) {
  int mode = has(entry, file_mode::exclusive) ? open_mode::permanent : open_mode::shared;
  if (must_stay_open(entry.name)) mode |= open_mode::permanent;
  if (has(entry, file_mode::read_only)) mode |= open_mode::read_only;
  return mode;
}

OpenMode plain_mode(const SetEntry& entry) {
  const bool read_only = has(entry, file_mode::read_only);
  if (has(entry, file_mode::exclusive))
    return {Access::read_write, read_only ? Sharing::deny_write : Sharing::deny_all};
  return {read_only ? Access::read : Access::read_write, Sharing::deny_none};
}

}  // namespace

Status FileSet::open(const std::vector<SetEntry>& entries, std::vector<int>& numbers, int& failing_entry) {
  failing_entry = 0;
  if (!set_.empty()) return ST_SETOPEN;
  if (entries.empty() || entries.size() > most_files_in_set) return ST_BADARG;

  numbers.assign(entries.size(), 0);
  for (const int place : opening_order(entries)) {
    const SetEntry& entry = entries[place];
    SetFile& file = set_.emplace_back();
    const Status status =
        has(entry, file_mode::keyed_pair) ? open_keyed(entry, file) : open_plain(entry, file);
    if (failed(status)) {
      const KeyedError cause = engine_.last_error();
      static_cast<void>(close_all());
      engine_.set_last_error(cause);
      failing_entry = place + 1;
      return status;
    }
    numbers[place] = static_cast<int>(set_.size());
  }
  return ST_OK;
}

Status FileSet::open_plain(const SetEntry& entry, SetFile& file) {
  auto handle = files_.open(entry.name, plain_mode(entry));
  if (!handle) return files_.exists(entry.name) ? ST_INUSE : ST_NOFILE;
  file.plain = *std::move(handle);
  return ST_OK;
}

Status FileSet::open_keyed(const SetEntry& entry, SetFile& file) {
  const bool with_data = has(entry, file_mode::keyed_data);
  const bool with_index = has(entry, file_mode::index);
  const auto index_name = with_data && with_index ? index_name_of(entry.name) : entry.name;
  if (!index_name) return ST_BADARG;

  if (with_data) {
    const Status status =
        open_in_engine(entry.name, engine_mode(entry), KeyedFileType::fixed_data, file.data);
    if (failed(status)) return status;
    file.record_length = engine_.known_header(*file.data).record_length;
  }
  if (with_index) {
    const Status status = open_in_engine(*index_name, engine_mode(entry), KeyedFileType::index, file.index);
    if (failed(status)) return status;
    file.key_count = free_engine_number_ - *file.index;
  }
  return ST_OK;
}

Status FileSet::open_in_engine(const std::string& name, int mode, KeyedFileType type,
                               std::optional<int>& number) {
  if (const KeyedError error = engine_.kfopen(free_engine_number_, name, mode); failed(error)) {
    if (!files_.exists(name)) return ST_NOFILE;
    // Kept by another station: its sharing mode, or a latch that it did not give up in time.
    return error == KE_OPEN || error == KE_LOCKNODE ? ST_INUSE : ST_ERROR;
  }
  number = free_engine_number_;
  const KeyedFileHeader& header = engine_.known_header(*number);
  free_engine_number_ += 1 + header.member_count;
  return header.file_type == type ? ST_OK : ST_WRONGKIND;
}

Status FileSet::close_all() {
  Status outcome = ST_OK;
  for (SetFile& file : set_) {
    if (failed(close(file))) outcome = ST_ERROR;
  }
  set_.clear();
  free_engine_number_ = 0;
  return outcome;
}

Status FileSet::close(SetFile& file) {
  const SetFile closing = std::exchange(file, {});
  bool sound = !closing.plain || !failed(closing.plain->close());
  for (const std::optional<int> number : {closing.data, closing.index}) {
    if (number && failed(engine_.kfclose(*number))) sound = false;
  }
  return sound ? ST_OK : ST_ERROR;
}

// The records go first: a key must never be on the disk without its record.
Status FileSet::sync(const SetFile& file) {
  if (file.plain && failed(file.plain->sync())) return ST_ERROR;
  for (const std::optional<int> number : {file.data, file.index}) {
    if (number && failed(engine_.kfsync(*number))) return ST_ERROR;
  }
  return ST_OK;
}

SetFile* FileSet::find(int number) {
  if (number < 1 || number > static_cast<int>(set_.size())) return nullptr;
  SetFile& file = set_[number - 1];
  return file.is_open() ? &file : nullptr;
}

}  // namespace qta::server
