#pragma once

#include "apps/gl/entry_session.h"

namespace qta::gl {

// The screen on which a batch's lines are entered, one to a row.
class LineEntry {
 public:
  // What was typed for one line is offered for the next, from batch to batch too.
  LineEntry(const Ledger& ledger, EntrySession& session);

  // Returns when the user ends the batch.
  void enter(const Batch& batch);

 private:
  enum class Step { reference, date, description, account, amount, accept, next_line, batch_ended };

  Step take(Step step);
  Step ask_reference();
  Step ask_account();
  Step ask_amount();
  Step ask_acceptance();
  Step go_to_next_row();
  Step ask_to_continue();
  Step end_batch();

  std::optional<GlAccount> posting_account(const std::string& account_key);
  void show_balances();
  void show_totals();
  std::string at(int column) const;

  const Ledger& ledger_;
  Runtime& rt_;
  EntrySession& session_;
  Batch batch_;
  GlTransactionRecord line_;
  Text<8> previous_reference_;
  int row_ = 0;
};

}  // namespace qta::gl
