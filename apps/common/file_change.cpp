#include "apps/common/file_change.h"

#include "server/gate.h"

namespace qta {

FileChange::FileChange(Runtime& rt) : rt_(rt) {
  if (failed(rt_.gate().tsv_begin()))
    throw FileError(ST_ERROR, "begin a change of", "the files", "files of the change");
}

FileChange::~FileChange() {
  if (open_) rt_.gate().tsv_abort();
}

void FileChange::commit() {
  open_ = false;
  if (const Status status = rt_.gate().tsv_commit(); failed(status))
    throw FileError(status, "write the change to", "the files", "files of the change");
}

void FileChange::make(Runtime& rt, const std::function<void(FileChange&)>& writes) {
  FileChange change(rt);
  writes(change);
  change.commit();
}

RecordPosition FileChange::add(const KeyedFile& file, std::string_view bytes, const KeyTexts& keys) {
  return file.rt_addrec(bytes, keys);
}

void FileChange::rewrite(const KeyedFile& file, RecordPosition position, std::string_view bytes) {
  file.rt_rewrite(position, bytes);
}

// The keys go first, so that a walk through them never meets a freed record.
void FileChange::remove(const KeyedFile& file, RecordPosition position, const KeyTexts& keys) {
  int key_number = 0;
  for (const std::string& text : keys) {
    const KeyEntry key{++key_number, text, position};
    if (file.rt_keyread(ReadMode::at, key)) file.rt_delkeyraw(key);
  }
  file.rt_freerec(position);
}

}  // namespace qta
