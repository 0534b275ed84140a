// One durable G/L entry line, the line with its keys, its account and the control record, each made all or
// none and on the disk before the next begins; against the same change in SQLite with synchronous=FULL, once
// with a rollback journal and once with a write-ahead log.
//
// The contenders take turns in short rounds and each ratio is the median of its rounds, so that whatever else
// the machine is doing falls on all of them alike.

#include <sqlite3.h>

#include <array>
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

// The same change: the line with two indexed keys, its account's balance, and a control row with the count
// and the total, in one transaction.
class Sqlite final : public Contender {
 public:
  Sqlite(const std::string& path, const std::string& journal_mode) {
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

double median_ratio(Times first, const Times& second) {
  std::transform(first.begin(), first.end(), second.begin(), first.begin(), std::divides());
  return median(first);
}

}  // namespace

int main() {
  return run([](const std::string& directory) {
    LedgerLines ledger(directory + "/home");
    Sqlite journal(directory + "/journal.db", "DELETE");
    Sqlite wal(directory + "/wal.db", "WAL");
    const auto times = race({&ledger, &journal, &wal});
    std::printf(
        "durable ledger line %.0f us; SQLite, rollback journal %.0f us: %.2f times as fast; WAL %.0f "
        "us: %.2f times as fast (target: above 1 for both)\n",
        median(times[0]), median(times[1]), median_ratio(times[1], times[0]), median(times[2]),
        median_ratio(times[2], times[0]));
  });
}
