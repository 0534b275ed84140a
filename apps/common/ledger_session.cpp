/*
 * Keeps the ledger's lines, account balances and control totals in step. Posting lines, removing a
 * line and adding an account each read the control record afresh, adjust it and write everything
 * in one FileChange, so totals and records are stored together or not at all. The member control_
 * is replaced only after that change has returned, and an exception leaves it as it was.
 */
#include "apps/common/ledger_session.h"

#include "apps/common/gl_posting.h"

namespace qta {

GlControlRecord READCONTROL(const KeyedFile& master) {
  return record_from<GlControlRecord>(master.rt_fetch(GlControlRecord::record_position));
}

void WRITECONTROL(const KeyedFile& master, const GlControlRecord& control) {
  master.rt_rewrite(GlControlRecord::record_position, bytes_of(control));
}

// Tries the full posting key first. Failing that, the entry found by prefix counts only if its key
// text is exactly 8 characters long; otherwise there is no account.
std::optional<GlAccount> READACCOUNT(const Table<GlMasterRecord>& master, const std::string& account_key) {
  if (auto account = master.find(GlMasterRecord::posting_key(account_key))) return account;
  const std::optional<KeyEntry> key = master.find_prefix(account_key);
  return key && key->text.size() == 8 ? master.fetch(key) : std::nullopt;
}

// The keys are deleted before the record is freed, so no key is left pointing at a free position.
void remove_line(const Table<GlTransactionRecord>& file, const Row<GlTransactionRecord>& line) {
  const auto remove_key = [&](int key_number, const std::string& text) {
    return file.rt_delkeyraw({key_number, text, line.position});
  };
  remove_key(GlTransactionRecord::mark_key_number, line.account_key.str());
  // The line may be filed under either form of its reference key, so the form without the
  // reference is tried when the first is not found.
  if (!remove_key(GlTransactionRecord::reference_key_number, line.keys().back())) {
    remove_key(GlTransactionRecord::reference_key_number, line.keys_without_reference().back());
  }
  remove_key(GlTransactionRecord::account_key_number, line.account_key.str());
  file.rt_freerec(line.position);
}

// Members are initialised in the order of their declaration, so master_ must be declared before
// control_, and control_ before number_, which asks it for the next session when none is
// continued.
LedgerSession::LedgerSession(Table<GlMasterRecord> master, Table<GlTransactionRecord> transactions,
                             std::optional<std::int16_t> continued)
    : master_(std::move(master)),
      transactions_(std::move(transactions)),
      control_(READCONTROL(master_)),
      number_(continued.value_or(control_.next_session())),
      continued_(continued.has_value()) {}

void LedgerSession::post(std::vector<NewLine> lines, const std::vector<GlAccount>& accounts) {
  // From the file: a change around this one may have been given up since the last.
  GlControlRecord control = READCONTROL(master_);
  // A session begun since the interrupted one keeps its place as the last.
  if (!continued_ || control.next_session() == number_) control.last_session = number_;
  control.session_open = 'N';
  FileChange::make(master_.runtime(), [&](FileChange& change) {
    for (NewLine& entry : lines) {
      entry.line.entry_session = number_;
      change.add(entry.file, bytes_of(entry.line), entry.keys);
      // Lines for other files, and source "0" lines, are stored without entering the control
      // totals.
      if (entry.file.name == transactions_.name && is_counted(entry.line))
        control.count_lines(1, entry.line.amount);
    }
    // Written as they come: the caller must already have applied the lines' amounts to these
    // accounts.
    for (const GlAccount& account : accounts) change.rewrite(master_, account);
    change.rewrite(master_, GlControlRecord::record_position, bytes_of(control));
  });
  control_ = control;
}

// The account is taken by value, so the caller's own copy keeps the old balance and must be
// replaced after success.
void LedgerSession::remove(const Row<GlTransactionRecord>& line, GlAccount account) {
  // From the file: a change around this one may have been given up since the last.
  GlControlRecord control = READCONTROL(master_);
  // Takes out what post counted: removing a line of 100 lowers the count by 1, the total by 100
  // and the account's current activity by 100.
  control.count_lines(-1, -line.amount);
  control.session_open = 'N';
  post_current(account, -line.amount);

  FileChange::make(master_.runtime(), [&](FileChange& change) {
    change.rewrite(master_, account);
    change.rewrite(master_, GlControlRecord::record_position, bytes_of(control));
    remove_line(transactions_, line);
  });
  control_ = control;
}

GlAccount LedgerSession::add_account(const GlMasterRecord& account) {
  // From the file: a change around this one may have been given up since the last.
  GlControlRecord control = READCONTROL(master_);
  control.account_count += 1;
  // Count and hash move together and are written in the same change as the new account.
  control.account_hash += leading_number(account.account_key);
  GlAccount added{account};
  FileChange::make(master_.runtime(), [&](FileChange& change) {
    // The position is known only once the record has been added; the caller needs it to rewrite
    // the account later.
    added.position = change.add(master_, account);
    change.rewrite(master_, GlControlRecord::record_position, bytes_of(control));
  });
  control_ = control;
  return added;
}

void LedgerSession::sync() const {
  transactions_.sync();
  master_.sync();
}

}  // namespace qta
