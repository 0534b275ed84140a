/*
 * Keeps the program's set of open files, and ties the names that callers use to the server's
 * handles. Opening a set first closes the one before, and both steps raise the table's opening
 * number. File objects and record locks remember that number, which tells them when a handle or
 * lock belongs to an earlier set. Failed calls end as a returned status or failure, or as a thrown
 * FileError.
 */
#include "runtime/file_table.h"

#include <utility>

#include "engine/errors.h"

namespace qta {
namespace {

constexpr int files_wanted = 18;

std::optional<int> handle_of(const FileTable& table, const std::string& name) {
  for (std::size_t place = 0; place < table.entries.size(); ++place) {
    if (equal_ignoring_case(table.entries[place].name, name)) return table.file_handles[place];
  }
  return std::nullopt;
}

}  // namespace

std::string OpenFailure::text(std::string_view not_found) const {
  if (in_use()) return file.description + txt_in_use;
  return file.description + (damaged ? txt_damaged : std::string(not_found));
}

std::optional<OpenFailure> rt_openfiles(Runtime& rt, const std::vector<FileEntry>& files) {
  std::vector<FileEntry> entries = files;  // the list may be the table's own, which closing empties
  rt_closeall(rt);

  std::vector<SetEntry> set;
  for (const FileEntry& file : entries) set.push_back({file.name, file.mode});
  std::vector<int> handles;
  int failing = 0;
  Status status = rt.gate().tsv_start(files_wanted);
  if (!failed(status)) status = rt.gate().tsv_openset(set, handles, failing);
  if (failed(status)) {
    // The failing place counts from 1. It is still 0 when the server did not start, and the first
    // file is then named, or a blank entry if the list is empty.
    const std::size_t slot = failing > 0 ? failing : 1;
    const auto cause = static_cast<KeyedError>(rt.gate().tsv_lasterror());
    const bool damaged = status == ST_WRONGKIND || (status == ST_ERROR && shows_damage(cause));
    return OpenFailure{status, slot, entries.empty() ? FileEntry{} : entries.at(slot - 1), damaged};
  }
  rt.file_table = {std::move(entries), std::move(handles), rt.file_table.opening + 1};
  return std::nullopt;
}

void rt_closeall(Runtime& rt) {
  // The table is emptied before the server is asked, so even a failed close leaves no old handle
  // or lock in use.
  rt.file_table = {.opening = rt.file_table.opening + 1};
  if (!rt.station.vectors.gate) return;
  if (Status status = rt.gate().tsv_closeall(); failed(status)) {
    throw FileError(status, "save", "the data files", "data files");
  }
}

Status rt_create(Runtime& rt, const std::string& name, const KeyedLayout& layout) {
  std::vector<KeyDescription> keys;
  for (const KeyedLayout::Key& key : layout.keys)
    keys.push_back({key.length, key_type::compressed, key.duplicates});
  if (Status status = rt.gate().tsv_start(files_wanted); failed(status)) return status;
  return rt.gate().tsv_create(name, layout.record_length, layout.extension_size, keys);
}

bool rt_netmode(Runtime& rt) { return rt.station.vectors.gate && rt.gate().tsv_present() == 1; }

std::string index_name_of(std::string name) {
  // A dot counts only after the last '\': "C:\A.B\MST" gets ".K" appended, while "MST.D01" becomes
  // "MST.K01".
  const std::size_t dot = name.find_last_of(".\\");
  if (dot == std::string::npos || name[dot] != '.') return name + ".K";
  return name.replace(dot + 1, 1, "K");
}

bool OpenFile::is_open() const { return handle_of(rt_->file_table, name).has_value(); }

void OpenFile::sync() const { check(rt_->gate().tsv_sync(handle()), "save"); }

int OpenFile::handle() const {
  // The cached handle holds for one opening only. After a reopening the name is looked up again,
  // since the same file may have another handle.
  if (opening_ != rt_->file_table.opening) {
    const std::optional<int> handle = handle_of(rt_->file_table, name);
    if (!handle) check(ST_NOTOPEN, "use the closed file");
    handle_ = *handle;
    opening_ = rt_->file_table.opening;
  }
  return handle_;
}

void OpenFile::check(Status status, const char* action) const {
  if (!failed(status)) return;
  if (found_damage(static_cast<KeyedError>(rt_->gate().tsv_lasterror()))) {
    throw FileError::damage(status, name, description);
  }
  throw FileError(status, action, name, description);
}

// The new lock starts out empty, so the assignment has nothing to release before it takes over.
RecordLock::RecordLock(RecordLock&& other) noexcept { *this = std::move(other); }

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
  rt_unlockrec();
  // The source loses its runtime and tests false, so only one object unlocks the record.
  rt_ = std::exchange(other.rt_, nullptr);
  opening_ = other.opening_;
  entry_ = other.entry_;
  return *this;
}

void RecordLock::rt_unlockrec() noexcept {
  int failing = 0;
  // Should the unlocking fail, the lock still ends when the file is closed.
  if (*this) static_cast<void>(rt_->gate().tsv_unlock({entry_}, failing));
  rt_ = nullptr;
}

RecordLock rt_lockrec(const OpenFile& file, RecordPosition position) {
  RecordLock lock;
  lock.entry_ = {file.handle(), position};
  int failing = 0;
  const Status status = file.runtime().gate().tsv_lock({lock.entry_}, failing);
  // Without a runtime the lock tests false, and its destructor makes no call to the server.
  if (status == ST_INUSE) return lock;
  file.check(status, "lock a record of");
  lock.rt_ = &file.runtime();
  lock.opening_ = lock.rt_->file_table.opening;
  return lock;
}

}  // namespace qta
