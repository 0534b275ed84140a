#include "apps/gl/deletion_marks.h"

#include "apps/common/file_change.h"
namespace qta::gl {
namespace {

KeyEntry mark_key(const LineRow& line) {
  return {GlTransactionRecord::mark_key_number, line.account_key.str(), line.position};
}

}  // namespace

DeletionMarks::DeletionMarks(const Table<GlTransactionRecord>& file, const TakesOver& takes_over)
    : file_(file) {
  auto leftovers = marked_lines();
  for (LineRow& line : leftovers) {
    // A key without its flag is a mark that was never finished, or one that was being taken away.
    const bool flagged = line.line_flag == GlTransactionRecord::marked;
    if (flagged && takes_over && takes_over(line)) {
      ++count_;
      amount_ += line.amount;
      continue;
    }
    FileChange change(file_.runtime());
    if (flagged) {
      line.line_flag = ' ';
      file_.rewrite(line);
    }
    file_.rt_delkeyraw(leftovers.key());
    change.commit();
  }
}

bool DeletionMarks::is_marked(const LineRow& line) const {
  return file_.rt_keyread(ReadMode::at, mark_key(line)).has_value();
}

// The key and the flag are one change, so that the next session finds every flag that is set.
void DeletionMarks::mark(LineRow& line, RecordPosition account_position) {
  FileChange change(file_.runtime());
  file_.rt_addkey(mark_key(line));
  line.line_flag = GlTransactionRecord::marked;
  line.line_extra = account_position;
  file_.rewrite(line);
  change.commit();
  ++count_;
  amount_ += line.amount;
}

void DeletionMarks::unmark(LineRow& line) {
  FileChange change(file_.runtime());
  line.line_flag = ' ';
  file_.rewrite(line);
  file_.rt_delkeyraw(mark_key(line));
  change.commit();
  --count_;
  amount_ -= line.amount;
}

Table<GlTransactionRecord>::Scan DeletionMarks::marked_lines(std::string_view account_key) const {
  return file_.scan(GlTransactionRecord::mark_key_number, account_key);
}

}  // namespace qta::gl
