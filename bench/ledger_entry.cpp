// One durable G/L entry line, the line with its keys, its account and the control record, each made all or
// none and on the disk before the next begins, as the entry program posts it through the station's files and
// the journal; against its floor, one write of 4 KiB and one sync of its data through the same files, and
// against the same change in SQLite with synchronous=FULL, once with a rollback journal and once with a
// write-ahead log. The station's journal and the write-ahead log are first brought to their steady sizes,
// where each is reused from its start after each checkpoint, as in books that have been in use for a while.
// The line's station is first alone on its files, then with another station that keeps them open.
//
// The contenders take turns in short rounds and each ratio is taken between neighbouring rounds, so that
// whatever else the machine is doing falls on all of them alike.

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "measuring.h"
#include "open_ledger.h"
#include "sqlite_ledger.h"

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

class LedgerLines final : public Contender {
 public:
  explicit LedgerLines(const std::string& home)
      : ledger_(home, {accounts.begin(), accounts.end()}), journal_(home + "/C/QTA/QTA.JNL") {}
  Station& station() const { return ledger_.station(); }

  void post_line(int number) override { ledger_.post_line(number); }

  // Posts lines until the journal has stopped growing: from then on each epoch writes it over from its
  // start, as in books that have been in use for a while. The journal grows by steps at regular numbers
  // of lines, so three such spans without a step mean that it has reached its size.
  void reach_steady_journal() {
    constexpr int batch = 100;
    constexpr int most_lines = 100'000;
    std::uintmax_t size = size_of_journal();
    int posted = 0;
    int last_growth = -1;
    int longest_gap = 0;
    for (int number = 1'000'000; posted < most_lines; number += batch) {
      for (int step = 0; step < batch; ++step) post_line(number + step);
      posted += batch;
      if (const std::uintmax_t grown = size_of_journal(); grown != size) {
        if (last_growth >= 0) longest_gap = std::max(longest_gap, posted - last_growth);
        last_growth = posted;
        size = grown;
      } else if (longest_gap > 0 && posted - last_growth > 3 * longest_gap) {
        return;
      }
    }
    expect(false, "the journal keeps growing");
  }

 private:
  std::uintmax_t size_of_journal() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(journal_, error);
    return error ? 0 : size;
  }

  OpenLedger ledger_;
  std::filesystem::path journal_;
};

// Another station, which has read the ledger's files and keeps them open: the line's station can then no
// longer have them to itself, and latches every read and write.
class OtherStation {
 public:
  explicit OtherStation(const std::string& home)
      : station_(
            open_host_station({home + "/station.conf", home + "/C/QTA"}, std::make_unique<MemoryConsole>())) {
    for (const char* name : {"GL01MST.D01", "GL01MST.K01", "GL01TRN.D01", "GL01TRN.K01"}) {
      auto file = station_->files().open(std::string("C:\\QTA\\01GLDATA\\") + name,
                                         {Access::read, Sharing::deny_none});
      expect(file && !failed(Latch(**file, LatchMode::shared).error()),
             "the other station cannot read the ledger");
      files_.push_back(std::move(*file));
    }
  }

 private:
  std::unique_ptr<Station> station_;
  std::vector<FileHandle> files_;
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

// The same change in SQLite, one line a transaction.
class Sqlite final : public Contender {
 public:
  Sqlite(const std::string& path, const std::string& journal_mode)
      : ledger_(path, journal_mode, {accounts.begin(), accounts.end()}) {}
  void reach_steady_log() { ledger_.reach_steady_log(); }

  void post_line(int number) override {
    ledger_.begin();
    ledger_.add_line(number, amount_of(number));
    ledger_.commit();
  }

 private:
  SqliteLedger ledger_;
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
    ledger.reach_steady_journal();
    wal.reach_steady_log();
    const auto times = race({&ledger, &floor, &journal, &wal});
    const OtherStation other(directory + "/home");
    const auto shared = race({&ledger, &floor, &wal});
    std::printf(
        "durable ledger line %.0f us; one 4 KiB write and a sync of its data %.0f us: %s times as long "
        "(target: at most 1.5)\n",
        median(times[0]), median(times[1]), ratio_text(ratios_of(times[0], times[1])).c_str());
    std::printf(
        "SQLite, rollback journal %.0f us: %s times as fast; WAL in its steady size %.0f us: %s times "
        "as fast (target: above 1 for both)\n",
        median(times[2]), ratio_text(ratios_of(times[2], times[0])).c_str(), median(times[3]),
        ratio_text(ratios_of(times[3], times[0])).c_str());
    std::printf(
        "the same line while another station has read the ledger's files and keeps them open %.0f us: %s "
        "times the floor's time; against SQLite's WAL at its steady size, %s times as fast\n",
        median(shared[0]), ratio_text(ratios_of(shared[0], shared[1])).c_str(),
        ratio_text(ratios_of(shared[2], shared[0])).c_str());
  });
}
