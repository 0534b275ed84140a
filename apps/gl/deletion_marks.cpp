#include "apps/gl/deletion_marks.h"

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
    if (flagged) {
      line.line_flag = ' ';
      file_.rewrite(line);
    }
    file_.rt_delkeyraw(leftovers.key());
  }
}

bool DeletionMarks::is_marked(const LineRow& line) const {
  return file_.rt_keyread(ReadMode::at, mark_key(line)).has_value();
}

// The key comes first and goes last, so that the next session finds every flag that is set.
void DeletionMarks::mark(LineRow& line, RecordPosition account_position) {
  file_.rt_addkey(mark_key(line));
  line.line_flag = GlTransactionRecord::marked;
  line.line_extra = account_position;
  file_.rewrite(line);
  ++count_;
  amount_ += line.amount;
}

void DeletionMarks::unmark(LineRow& line) {
  line.line_flag = ' ';
  file_.rewrite(line);
  file_.rt_delkeyraw(mark_key(line));
  --count_;
  amount_ -= line.amount;
}

Table<GlTransactionRecord>::Scan DeletionMarks::marked_lines(std::string_view account_key) const {
  return file_.scan(GlTransactionRecord::mark_key_number, account_key);
}

}  // namespace qta::gl
