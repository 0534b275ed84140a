#include "apps/common/file_change.h"

#include "server/gate.h"

namespace qta {

FileChange::FileChange(Runtime& rt) : rt_(rt) {
  if (failed(rt_.gate().tsv_begin()))
    throw FileError(ST_ERROR, "begin a change of", "the files", std::string(failure_description));
}

FileChange::~FileChange() {
  if (open_) rt_.gate().tsv_abort();
}

namespace {

// What the book-keeper is told of a commit that did not make and write the whole change: whether it was
// made, and what to do.
// Each fits the one row that the system-error window gives it.
std::string commit_failure_text(const CommitOutcome& outcome) {
  const std::string number = std::to_string(error_number(outcome.error));
  switch (outcome.made) {
    case CommitOutcome::Made::by_next_station:
      // In the journal, and written by whichever station takes it next.
      if (outcome.error == DosError::disk_full)
        return std::string("finish: drive ") + outcome.drive +
               ": is full. It is posted: do not enter it again.";
      return "finish (error " + number + "). It is posted: do not enter it again.";
    case CommitOutcome::Made::all:
    case CommitOutcome::Made::nothing: break;
  }
  if (!outcome.problem.empty()) return "post: the journal QTA.JNL is unusable. Nothing was posted.";
  if (outcome.error == DosError::disk_full)
    return std::string("post: drive ") + outcome.drive + ": is full. Nothing was posted; make room.";
  if (outcome.waited_for_station) return "post: another station held the journal. Nothing was posted.";
  if (outcome.error == DosError::lock_violation)
    return "post: another station kept one of its files. Nothing was posted.";
  return "post (error " + number + "). Nothing was posted; enter it again.";
}

}  // namespace

void FileChange::commit() {
  // Closed before the commit: whatever the commit does, this change is over.
  open_ = false;
  if (const Status status = rt_.gate().tsv_commit(); failed(status))
    throw FileError(status, commit_failure_text(rt_.gate().tsv_last_commit()), "",
                    std::string(failure_description));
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
