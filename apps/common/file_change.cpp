#include "apps/common/file_change.h"

namespace qta {

void FileChange::make(const std::function<void(FileChange&)>& writes) {
  FileChange change;
  try {
    writes(change);
  } catch (const FileError& error) {
    change.take_back(error);
    throw;
  }
  change.free_removed_records();
}

RecordPosition FileChange::add(const KeyedFile& file, std::string_view bytes, const KeyTexts& keys) {
  const RecordPosition position = file.rt_addrec(bytes, keys);
  undoings_.push_back([=] { file.rt_delrec(position, keys); });
  return position;
}

void FileChange::rewrite(const KeyedFile& file, RecordPosition position, std::string_view bytes) {
  // A write that fails may have changed part of the record, so it is taken back like any other.
  undoings_.push_back([=, before = file.rt_fetch(position)] {
    if (file.rt_fetch(position) != before) file.rt_rewrite(position, before);
  });
  file.rt_rewrite(position, bytes);
}

void FileChange::remove(const KeyedFile& file, RecordPosition position, const KeyTexts& keys) {
  int key_number = 0;
  for (const std::string& text : keys) {
    const KeyEntry key{++key_number, text, position};
    if (!file.rt_keyread(ReadMode::at, key)) continue;
    undoings_.push_back([=] {
      if (!file.rt_keyread(ReadMode::at, key)) file.rt_addkey(key);
    });
    file.rt_delkeyraw(key);
  }
  removed_.emplace_back(file, position);
}

void FileChange::take_back(const FileError& cause) {
  try {
    for (; !undoings_.empty(); undoings_.pop_back()) undoings_.back()();
  } catch (const FileError&) {
    throw PostingInDoubt(cause);
  }
}

void FileChange::free_removed_records() {
  try {
    for (const auto& [file, position] : removed_) file.rt_freerec(position);
  } catch (const FileError&) {
    // The change stands: a record without keys is in nobody's way, and only its room is lost.
  }
}

}  // namespace qta
