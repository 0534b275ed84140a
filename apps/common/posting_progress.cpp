/*
 * Keeps one fixed-size entry for each posted item of a transfer file, found by the item's number
 * and checked by a fingerprint of its content. Constructing an Item reads its entry and finish()
 * writes it, through the one file handle that the PostingProgress owns and that must outlive its
 * items. The entry session is stored in the same way, as item 0 with the session number for its
 * amount.
 */
#include "apps/common/posting_progress.h"

#include "runtime/file_table.h"
#include "server/gate.h"
#include "support/fields.h"
#include "support/fingerprint.h"

namespace qta {
namespace {

struct Entry {
  Stored<std::uint64_t> fingerprint;  //  0
  Double amount;                      //  8
  Posting state = Posting::pending;   // 16
  Zeros<7> unused;                    // 17
};
// An entry's place is its number times this size, so a change of layout would misread files left
// by interrupted runs.
static_assert(sizeof(Entry) == 24);

std::string session_content(std::string_view identity) { return "entry session " + std::string(identity); }

std::string progress_name_of(const std::string& transfer_file_name) {
  std::string name = index_name_of(trimmed(transfer_file_name));
  name[name.rfind('.') + 1] = '$';
  return name;
}

}  // namespace

PostingProgress::PostingProgress(Runtime& rt, const std::string& transfer_file_name)
    : files_(rt.gate().tsv_files()), name_(progress_name_of(transfer_file_name)) {
  // Without a file the handle stays empty and items start as pending. Denying all sharing keeps a
  // second run from using the file at the same time.
  if (files_.exists(name_))
    file_ = require(files_.open(name_, {Access::read_write, Sharing::deny_all}), "open " + name_);
}

void PostingProgress::mark_complete() {
  // An open handle means the file exists already, from an earlier run or from the first item
  // finished in this one.
  if (file_) return;
  file_ = require(files_.create(name_), "create " + name_);
  require(file_->sync(), "write " + name_);
}

bool PostingProgress::left_by_complete_run(Runtime& rt, const std::string& transfer_file_name) {
  FileSystem& files = rt.gate().tsv_files();
  return !files.exists(trimmed(transfer_file_name)) && files.exists(progress_name_of(transfer_file_name));
}

void PostingProgress::remove_leftovers(Runtime& rt, const std::string& transfer_file_name,
                                       const std::vector<std::string>& files) {
  FileSystem& host = rt.gate().tsv_files();
  for (const std::string& name : files) {
    if (host.exists(name)) require(host.remove(name), "delete " + name);
  }
  // Deleted last: if the loop is interrupted, the progress file still marks the run as complete,
  // and the next attempt skips the files already gone.
  PostingProgress(rt, transfer_file_name).remove();
}

std::optional<std::int16_t> PostingProgress::session(std::string_view identity) {
  const Item recorded = item(0, session_content(identity));
  const double number = recorded.amount();
  // The range is tested before the cast, because converting a double that does not fit is
  // undefined. 0 and 40000 give nothing, and the negated form turns away a NaN as well.
  if (recorded.state() != Posting::done || !(number >= 1 && number <= INT16_MAX)) return std::nullopt;
  return static_cast<std::int16_t>(number);
}

void PostingProgress::record_session(std::string_view identity, std::int16_t number) {
  item(0, session_content(identity)).finish(number);
}

void PostingProgress::remove() {
  if (!file_) return;
  // The handle is closed first, as it may have been opened with all sharing denied.
  file_.reset();
  require(files_.remove(name_), "delete " + name_);
}

PostingProgress::Item::Item(PostingProgress& progress, std::uint32_t number, std::string_view content)
    : progress_(progress), number_(number), fingerprint_(fingerprint_of(content)) {
  if (!progress.file_) return;
  Entry entry;
  // Item 3 is read at byte 72. The length is not tested: where nothing is read, the entry keeps
  // its default state, pending.
  const DosResult<std::size_t> length =
      progress.file_->read_at(std::uint64_t{number} * sizeof entry, writable_bytes_of(entry));
  if (!length) require(length.error(), "read " + progress.name_);
  // A different record under the same number has another fingerprint, so it counts as pending and
  // is posted.
  if (entry.fingerprint != fingerprint_ || entry.state != Posting::done) return;
  state_ = Posting::done;
  amount_ = entry.amount;
}

// Creates the file on the first write and leaves the handle with the PostingProgress, for later
// items to use. The item's own state() and amount() stay as they were when it was constructed.
void PostingProgress::Item::write(Posting state, double amount) const {
  FileHandle& file = progress_.file_;
  if (!file) file = require(progress_.files_.create(progress_.name_), "create " + progress_.name_);
  Entry entry{.state = state};
  entry.fingerprint = fingerprint_;
  entry.amount = amount;
  const DosError error = file->write_at(std::uint64_t{number_} * sizeof entry, bytes_of(entry));
  if (failed(error)) require(error, "write " + progress_.name_);
}

}  // namespace qta
