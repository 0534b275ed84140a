#pragma once

// The change that a ledger line makes, in SQLite: the line with two indexed keys, its account's balance,
// and a control row with the count and the total. The caller chooses how many lines one transaction holds.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "measuring.h"
#include "records/gl_records.h"

namespace bench {

class SqliteLedger {
 public:
  // A new database at the path, with synchronous = FULL and the journal mode given ("DELETE" or "WAL").
  SqliteLedger(const std::string& path, const std::string& journal_mode, std::vector<int> accounts)
      : path_(path), accounts_(std::move(accounts)) {
    sqlite3* database = nullptr;
    expect(sqlite3_open(path.c_str(), &database) == SQLITE_OK, "SQLite cannot open");
    database_.reset(database);
    execute("PRAGMA journal_mode = " + journal_mode + "; PRAGMA synchronous = FULL;" +
            "CREATE TABLE lines (account TEXT, reference TEXT, line BLOB);"
            "CREATE INDEX by_account ON lines (account); CREATE INDEX by_reference ON lines (reference);"
            "CREATE TABLE accounts (account TEXT PRIMARY KEY, record BLOB, activity REAL);"
            "CREATE TABLE control (id INTEGER PRIMARY KEY, count INTEGER, total REAL);"
            "INSERT INTO control VALUES (1, 0, 0);");
    for (int account : accounts_) {
      execute("INSERT INTO accounts VALUES ('" + std::to_string(account) + "', zeroblob(" +
              std::to_string(sizeof(qta::GlMasterRecord)) + "), 0)");
    }
    add_line_ = prepare("INSERT INTO lines VALUES (?, ?, ?)");
    rewrite_account_ =
        prepare("UPDATE accounts SET activity = activity + ?2, record = ?3 WHERE account = ?1");
    rewrite_control_ = prepare("UPDATE control SET count = count + 1, total = total + ?1 WHERE id = 1");
    begin_ = prepare("BEGIN");
    commit_ = prepare("COMMIT");
  }

  void begin() { step(begin_); }
  void commit() { step(commit_); }

  // Within a transaction: the line's three writes, for the account that the number picks.
  void add_line(int number, double amount) {
    const std::string account = std::to_string(accounts_[number % accounts_.size()]);
    const std::string reference = std::to_string(number / 2);
    const std::string line(sizeof(qta::GlTransactionRecord), 'L');
    const std::string record(sizeof(qta::GlMasterRecord), 'A');
    sqlite3_bind_text(add_line_.get(), 1, account.data(), static_cast<int>(account.size()), SQLITE_STATIC);
    sqlite3_bind_text(add_line_.get(), 2, reference.data(), static_cast<int>(reference.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(add_line_.get(), 3, line.data(), static_cast<int>(line.size()), SQLITE_STATIC);
    step(add_line_);
    sqlite3_bind_text(rewrite_account_.get(), 1, account.data(), static_cast<int>(account.size()),
                      SQLITE_STATIC);
    sqlite3_bind_double(rewrite_account_.get(), 2, amount);
    sqlite3_bind_blob(rewrite_account_.get(), 3, record.data(), static_cast<int>(record.size()),
                      SQLITE_STATIC);
    step(rewrite_account_);
    sqlite3_bind_double(rewrite_control_.get(), 1, amount);
    step(rewrite_control_);
  }

  // Posts a line a transaction until the write-ahead log has stopped growing: then it is reused from its
  // start after each checkpoint, as it is in a database that has been in use for a while.
  void reach_steady_log() {
    constexpr int batch = 200;
    const std::string log = path_ + "-wal";
    std::uintmax_t size = 0;
    for (int number = 1'000'000;; number += batch) {
      for (int step = 0; step < batch; ++step) {
        begin();
        add_line(number + step, 1);
        commit();
      }
      const std::uintmax_t grown = std::filesystem::file_size(log);
      if (grown == size) return;
      size = grown;
    }
  }

 private:
  using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

  void execute(const std::string& text) {
    expect(sqlite3_exec(database_.get(), text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
           "SQLite cannot set up");
  }
  Statement prepare(const char* text) {
    sqlite3_stmt* statement = nullptr;
    expect(sqlite3_prepare_v2(database_.get(), text, -1, &statement, nullptr) == SQLITE_OK,
           "SQLite cannot prepare");
    return {statement, sqlite3_finalize};
  }
  static void step(const Statement& statement) {
    expect(sqlite3_step(statement.get()) == SQLITE_DONE, "SQLite cannot post");
    sqlite3_reset(statement.get());
  }

  std::string path_;
  std::vector<int> accounts_;
  // Declared first, so that the statements are finalized before it closes.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_{nullptr, sqlite3_close};
  Statement add_line_{nullptr, sqlite3_finalize};
  Statement rewrite_account_{nullptr, sqlite3_finalize};
  Statement rewrite_control_{nullptr, sqlite3_finalize};
  Statement begin_{nullptr, sqlite3_finalize};
  Statement commit_{nullptr, sqlite3_finalize};
};

}  // namespace bench
