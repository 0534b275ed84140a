// One durable G/L entry line, the line with its keys, its account and the control record, each made all or
// none and on the disk before the next begins, as the entry program posts it through the station's files and
// the journal; against its floor, one write of 4 KiB and one sync of its data through the same files, and
// against the same change in SQLite with synchronous=FULL, once with a rollback journal and once with a
// write-ahead log. The write-ahead log is first brought to its steady size, where it is reused from its
// start after each checkpoint, as it is in a database that has been in use for a while.
//
// The contenders take turns in short rounds and each ratio is taken between neighbouring rounds, so that
// whatever else the machine is doing falls on all of them alike.

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <memory>

#include "apps/common/gl_posting.h"
#include "apps/common/ledger_session.h"
#include "apps/gl/ledger.h"
#include "driver/installed_driver.h"
#include "install/home.h"
#include "measuring.h"
#include "platform/host_station.h"
#include "platform/memory_console.h"
#include "runtime/frame.h"
#include "server/resident_server.h"

namespace {

using namespace bench;
using namespace qta;

constexpr int round_size = 20;
constexpr int rounds = 25;
constexpr std::array accounts = {10100, 11000, 12000, 20100, 40010, 40020, 50000, 60010, 61000, 62000};

class Contender {
 public:
  virtual ~Contender() = default;
  virtual void post_line(int number) = 0;
};

double amount_of(int number) { return (number / 2 % 9973 + 1) / (number % 2 ? -100.0 : 100.0); }

class LedgerLines final : public Contender {
 public:
  explicit LedgerLines(const std::string& home) {
    install::create_home(home, QTA_INSTALL_SOURCES, 94);
    station_ =
        open_host_station({home + "/station.conf", home + "/C/QTA"}, std::make_unique<MemoryConsole>());
    server_ = std::make_unique<ResidentServer>(*station_);
    driver_ = std::make_unique<InstalledDriver>(*station_);
    rt_ = std::make_unique<Runtime>(*station_);
    rt_->common.company_id = "01";
    rt_->common.config_type = "T1";
    rt_->common.work_date = "06/15/94";
    rt_startup(*rt_);
    ledger_ = std::make_unique<gl::Ledger>(gl::GLSTART(*rt_));
    gl::OPENGLFILES(*ledger_);
    session_ = std::make_unique<LedgerSession>(ledger_->master, ledger_->transactions);
  }
  Station& station() const { return *station_; }

  ~LedgerLines() override {
    session_.reset();
    rt_closeall(*rt_);
  }

  void post_line(int number) override {
    GlTransactionRecord line{.account_key = Text<6>(account_key_of(accounts[number % accounts.size()])),
                             .reference = Text<8>(std::to_string(number / 2)),
                             .source_code = '3',
                             .posting_period = ledger_->options.current_period,
                             .entry_period = ledger_->options.current_period};
    line.amount = amount_of(number);
    GlAccount account = ledger_->master.find(GlMasterRecord::posting_key(line.account_key)).value();
    post_current(account, line.amount);
    session_->post(line, account);
  }

 private:
  std::unique_ptr<Station> station_;
  std::unique_ptr<ResidentServer> server_;
  std::unique_ptr<InstalledDriver> driver_;
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<gl::Ledger> ledger_;
  std::unique_ptr<LedgerSession> session_;
};

// What the disk does at the least for a durable line: one page written in place and its data synced, through
// the station's files as the journal's commit goes.
class Floor final : public Contender {
 public:
  explicit Floor(Station& station) : file_(*station.files().create("FLOOR.BIN")) {
    expect(!failed(file_->write_at(0, std::string(page_size * pages, 'F'))) && !failed(file_->sync()),
           "the floor's file cannot be made");
  }
  ~Floor() override { static_cast<void>(file_->close()); }

  void post_line(int number) override {
    const std::string page(page_size, static_cast<char>('A' + number % 26));
    expect(!failed(file_->write_at(number % pages * page_size, page)) && !failed(file_->sync_data()),
           "the floor cannot write");
  }

 private:
  static constexpr std::size_t page_size = 4096;
  static constexpr int pages = 16;
  FileHandle file_;
};

// The same change: the line with two indexed keys, its account's balance, and a control row with the count
// and the total, in one transaction.
class Sqlite final : public Contender {
 public:
  Sqlite(const std::string& path, const std::string& journal_mode) : path_(path) {
    sqlite3* database = nullptr;
    expect(sqlite3_open(path.c_str(), &database) == SQLITE_OK, "SQLite cannot open");
    database_.reset(database);
    execute("PRAGMA journal_mode = " + journal_mode + "; PRAGMA synchronous = FULL;" +
            "CREATE TABLE lines (account TEXT, reference TEXT, line BLOB);"
            "CREATE INDEX by_account ON lines (account); CREATE INDEX by_reference ON lines (reference);"
            "CREATE TABLE accounts (account TEXT PRIMARY KEY, record BLOB, activity REAL);"
            "CREATE TABLE control (id INTEGER PRIMARY KEY, count INTEGER, total REAL);"
            "INSERT INTO control VALUES (1, 0, 0);");
    for (int account : accounts) {
      execute("INSERT INTO accounts VALUES ('" + std::to_string(account) + "', zeroblob(" +
              std::to_string(sizeof(GlMasterRecord)) + "), 0)");
    }
    add_line_ = prepare("INSERT INTO lines VALUES (?, ?, ?)");
    rewrite_account_ =
        prepare("UPDATE accounts SET activity = activity + ?2, record = ?3 WHERE account = ?1");
    rewrite_control_ = prepare("UPDATE control SET count = count + 1, total = total + ?1 WHERE id = 1");
    begin_ = prepare("BEGIN");
    commit_ = prepare("COMMIT");
  }

  // Posts until the write-ahead log has stopped growing: then it is reused from its start.
  void reach_steady_log() {
    constexpr int batch = 200;
    const std::string log = path_ + "-wal";
    std::uintmax_t size = 0;
    for (int number = 1'000'000;; number += batch) {
      for (int step = 0; step < batch; ++step) post_line(number + step);
      const std::uintmax_t grown = std::filesystem::file_size(log);
      if (grown == size) return;
      size = grown;
    }
  }

  void post_line(int number) override {
    const std::string account = std::to_string(accounts[number % accounts.size()]);
    const std::string reference = std::to_string(number / 2);
    const std::string line(sizeof(GlTransactionRecord), 'L');
    const std::string record(sizeof(GlMasterRecord), 'A');
    const double amount = amount_of(number);
    step(begin_);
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
    step(commit_);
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
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_{nullptr, sqlite3_close};
  Statement add_line_{nullptr, sqlite3_finalize};
  Statement rewrite_account_{nullptr, sqlite3_finalize};
  Statement rewrite_control_{nullptr, sqlite3_finalize};
  Statement begin_{nullptr, sqlite3_finalize};
  Statement commit_{nullptr, sqlite3_finalize};
};

using Times = std::vector<double>;  // microseconds for one line, round by round

std::vector<Times> race(const std::vector<Contender*>& contenders) {
  std::vector<Times> times(contenders.size());
  int number = 0;
  for (int round = 0; round < rounds; ++round, number += round_size) {
    for (std::size_t contender = 0; contender < contenders.size(); ++contender) {
      const double seconds = seconds_for([&] {
        for (int step = 0; step < round_size; ++step) contenders[contender]->post_line(number + step);
      });
      times[contender].push_back(seconds * 1e6 / round_size);
    }
  }
  return times;
}

}  // namespace

int main() {
  return run([](const std::string& directory) {
    LedgerLines ledger(directory + "/home");
    Floor floor(ledger.station());
    Sqlite journal(directory + "/journal.db", "DELETE");
    Sqlite wal(directory + "/wal.db", "WAL");
    wal.reach_steady_log();
    const auto times = race({&ledger, &floor, &journal, &wal});
    std::printf(
        "durable ledger line %.0f us; one 4 KiB write and a sync of its data %.0f us: %s times as long "
        "(target: at most 1.5)\n",
        median(times[0]), median(times[1]), ratio_text(ratios_of(times[0], times[1])).c_str());
    std::printf(
        "SQLite, rollback journal %.0f us: %s times as fast; WAL in its steady size %.0f us: %s times "
        "as fast (target: above 1 for both)\n",
        median(times[2]), ratio_text(ratios_of(times[2], times[0])).c_str(), median(times[3]),
        ratio_text(ratios_of(times[3], times[0])).c_str());
  });
}
