#pragma once

#include <optional>
#include <vector>

#include "apps/common/file_change.h"
#include "records/gl_records.h"
#include "runtime/table.h"

namespace qta {

using GlAccount = Row<GlMasterRecord>;

// The account of that number: the one that takes postings, where a title or a total shares the number.
std::optional<GlAccount> READACCOUNT(const Table<GlMasterRecord>& master, const std::string& account_key);

GlControlRecord READCONTROL(const KeyedFile& master);
void WRITECONTROL(const KeyedFile& master, const GlControlRecord& control);

// One entry session in the open master and transaction files. The caller has the ledger to itself.
//
// Each change writes the lines, the accounts and the control record together, so the control record is right
// however the session ends. A change that fails is taken back and throws FileError.
class LedgerSession {
 public:
  // A line and where it goes.
  struct NewLine {
    const Table<GlTransactionRecord>& file;
    GlTransactionRecord line;
    KeyTexts keys = line.keys();
  };

  // A session that continues one of an interrupted run takes up its number; the control record then keeps
  // the number of any session begun since as its last.
  LedgerSession(Table<GlMasterRecord> master, Table<GlTransactionRecord> transactions,
                std::optional<std::int16_t> continued = std::nullopt);

  // It becomes the control record's last session with the first line, unless a later one has begun.
  std::int16_t number() const { return number_; }
  const GlControlRecord& control() const { return control_; }
  const Table<GlTransactionRecord>& transactions() const { return transactions_; }

  // Adds the lines, all or none, with this session's number, and rewrites the accounts, to which the caller
  // has applied the posting rules. Only lines for the transaction file are counted.
  void post(std::vector<NewLine> lines, const std::vector<GlAccount>& accounts);
  void post(const GlTransactionRecord& line, const GlAccount& account) {
    post({{transactions_, line}}, {account});
  }

  // Takes a line of the current period out of the transaction file and off its account.
  void remove(const Row<GlTransactionRecord>& line, GlAccount account);
  GlAccount add_account(const GlMasterRecord& account);

  void sync() const;

 private:
  Table<GlMasterRecord> master_;
  Table<GlTransactionRecord> transactions_;
  GlControlRecord control_;
  std::int16_t number_;
  bool continued_;
};

// Removes the line's keys, whichever form its second key has, and frees its record.
void remove_line(const Table<GlTransactionRecord>& file, const Row<GlTransactionRecord>& line);

}  // namespace qta
