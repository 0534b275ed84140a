#pragma once

#include <functional>

#include "apps/gl/ledger.h"

namespace qta::gl {

using LineRow = Row<GlTransactionRecord>;

// The marks on the lines of the transaction file or the repeating file that are to be removed when the
// session ends.
class DeletionMarks {
 public:
  // Says which of the marks that a session left when it was cut off the new session takes over, as if it had
  // made them itself. The others are cleared.
  using TakesOver = std::function<bool(const GlTransactionRecord&)>;

  explicit DeletionMarks(const Table<GlTransactionRecord>& file, const TakesOver& takes_over = {});

  bool is_marked(const LineRow& line) const;
  void mark(LineRow& line, RecordPosition account_position = 0);
  void unmark(LineRow& line);
  // In the order of their accounts; of one account when it is given.
  Table<GlTransactionRecord>::Scan marked_lines(std::string_view account_key = "") const;

  // Of the lines that are marked now.
  int count() const { return count_; }
  double amount() const { return amount_; }

 private:
  const Table<GlTransactionRecord>& file_;
  int count_ = 0;
  double amount_ = 0;
};

}  // namespace qta::gl
