// The same work through the gate and through SQLite: records of 61 bytes with one 8-character key, added and
// then fetched in random order, one at a time, in a file that other stations could share. SQLite commits each
// add on its own. Without syncing, the gate is against SQLite with synchronous = OFF; syncing each add, as
// the ledger's entry does, against synchronous = FULL. SQLite's journal mode is that of a rollback journal
// (DELETE), and WAL as well, which cannot serve a shared drive. The write-ahead log is first brought to its
// steady size, where it is reused from its start after each checkpoint, by adds to a table of its own.
//
// The contenders take turns in short rounds and each ratio is taken between neighbouring rounds, so that
// whatever else the machine is doing falls on all of them alike.

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "measuring.h"
#include "platform/host_station.h"
#include "server/resident_server.h"
#include "support/text.h"

namespace {

using namespace bench;
using namespace qta;

// Both stores rely on this exact length: it sizes the gate's records and is handed to SQLite as
// the byte count of each blob, bound and read back, so no string given to them may be shorter.
constexpr int record_length = 61;
constexpr int key_length = 8;
constexpr int small_count = 100'000;
constexpr int large_count = 1'000'000;
constexpr int round_size = 1000;
// 100,000 / 1000 gives 100 rounds, so one race of adds over these rounds leaves a store that began
// empty with exactly small_count records.
constexpr int rounds = small_count / round_size;

// Every step can be undone, so different numbers give different keys.
std::string key_of(int number) {
  constexpr std::int64_t half = 10'000;
  std::int64_t high = number / half;
  std::int64_t low = number % half;
  for (int step = 0; step < 4; ++step)
    high = std::exchange(low, (high + low * low * 7919 / 13 + step) % half);
  return zero_padded(high * half + low, key_length);
}

// Holds the work that is the same for all contenders, making keys, choosing records and checking
// them, so that its cost falls on each alike. Derived classes supply only the storage itself.
class Store {
 public:
  virtual ~Store() = default;

  void add_next() {
    const std::string key = key_of(count_++);
    // The record begins with its own key, which lets fetch_any recognise a wrong record without
    // keeping a copy of what was added.
    add(key, padded(key, record_length));
  }
  // Needs at least one earlier add_next, since the remainder by a count of zero is undefined. Each
  // store starts from the same chance_, so stores with equal counts and equal numbers of fetches
  // ask for the same keys in the same order.
  void fetch_any() {
    chance_ = chance_ * 6364136223846793005U + 1;
    // The low bits of a generator that wraps at a power of two repeat after short periods, so only
    // the upper 31 bits are used.
    const std::string key = key_of(static_cast<int>((chance_ >> 33) % count_));
    expect(fetch(key).starts_with(key), "a wrong record was fetched");
  }

 private:
  virtual void add(const std::string& key, const std::string& record) = 0;
  virtual std::string fetch(const std::string& key) = 0;

  int count_ = 0;
  std::uint64_t chance_ = 1;
};

class GateStore final : public Store {
 public:
  enum class Syncing { never, each_add };

  GateStore(const std::string& directory, const std::string& name, Syncing syncing = Syncing::never)
      : station_(open_host_station({directory + "/station.conf", directory})),
        server_(*station_),
        syncing_(syncing) {
    std::vector<int> numbers;
    int failing_entry = 0;
    expect(!failed(gate_.tsv_start(1)) &&
               !failed(gate_.tsv_create(name, record_length, 2048, {{key_length}})) &&
               !failed(gate_.tsv_openset({{name, file_mode::keyed_pair}}, numbers, failing_entry)),
           "the keyed file cannot be made");
  }

 private:
  static constexpr int file = 1;

  void add(const std::string& key, const std::string& record) override {
    KeyEntry entry{.text = key};
    // The record goes in first because the key entry carries its position; if adding the record
    // fails, no key is added.
    expect(!failed(gate_.tsv_addrec(file, record, entry.position)) && !failed(gate_.tsv_addkey(file, entry)),
           "the gate cannot add");
    if (syncing_ == Syncing::each_add) expect(!failed(gate_.tsv_sync(file)), "the gate cannot sync");
  }
  std::string fetch(const std::string& key) override {
    KeyEntry entry{.text = key};
    std::string record(record_length, ' ');
    expect(!failed(gate_.tsv_keyfind(file, entry)) && !failed(gate_.tsv_read(file, entry.position, record)),
           "the gate cannot fetch");
    return record;
  }

  // The order of these members matters: the server is built on the station, and the gate is taken
  // from the server.
  std::unique_ptr<Station> station_;
  ResidentServer server_;
  Gate& gate_ = server_.gate();
  Syncing syncing_;
};

// The UNIQUE key gives the table its index, and a repeated key makes the insert fail, which add
// reports. Without an explicit transaction, each insert commits by itself.
class SqliteStore final : public Store {
 public:
  SqliteStore(const std::string& path, const std::string& journal_mode,
              const std::string& synchronous = "OFF")
      : path_(path) {
    sqlite3* database = nullptr;
    expect(sqlite3_open(path.c_str(), &database) == SQLITE_OK, "SQLite cannot open");
    database_.reset(database);
    const std::string set_up = "PRAGMA journal_mode = " + journal_mode +
                               "; PRAGMA synchronous = " + synchronous +
                               "; CREATE TABLE records (key TEXT UNIQUE, record BLOB)";
    expect(sqlite3_exec(database, set_up.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
           "SQLite cannot create");
    insert_ = prepare("INSERT INTO records VALUES (?, ?)");
    select_ = prepare("SELECT record FROM records WHERE key = ?");
  }

  // Adds to a table of its own until the write-ahead log has stopped growing.
  void reach_steady_log() {
    constexpr int batch = 200;
    expect(sqlite3_exec(database_.get(), "CREATE TABLE warm_up (key TEXT UNIQUE, record BLOB)", nullptr,
                        nullptr, nullptr) == SQLITE_OK,
           "SQLite cannot create");
    const Statement insert = prepare("INSERT INTO warm_up VALUES (?, ?)");
    const std::string record(record_length, 'W');
    std::uintmax_t size = 0;
    for (int number = 0;; number += batch) {
      for (int step = 0; step < batch; ++step) {
        const std::string key = key_of(number + step);
        sqlite3_bind_text(insert.get(), 1, key.data(), key_length, SQLITE_STATIC);
        sqlite3_bind_blob(insert.get(), 2, record.data(), record_length, SQLITE_STATIC);
        expect(sqlite3_step(insert.get()) == SQLITE_DONE, "SQLite cannot add");
        sqlite3_reset(insert.get());
      }
      const std::uintmax_t grown = std::filesystem::file_size(path_ + "-wal");
      // Every commit appends to the log while it is growing, so a batch of 200 that leaves the
      // size unchanged was written over earlier room.
      if (grown == size) return;
      size = grown;
    }
  }

 private:
  using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

  Statement prepare(const char* text) {
    sqlite3_stmt* statement = nullptr;
    expect(sqlite3_prepare_v2(database_.get(), text, -1, &statement, nullptr) == SQLITE_OK,
           "SQLite cannot prepare");
    return {statement, sqlite3_finalize};
  }
  void add(const std::string& key, const std::string& record) override {
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so key and record must outlive
    // the step. The old pointers stay bound after the reset, but both are bound anew before the
    // next step.
    sqlite3_bind_text(insert_.get(), 1, key.data(), key_length, SQLITE_STATIC);
    sqlite3_bind_blob(insert_.get(), 2, record.data(), record_length, SQLITE_STATIC);
    expect(sqlite3_step(insert_.get()) == SQLITE_DONE, "SQLite cannot add");
    sqlite3_reset(insert_.get());
  }
  std::string fetch(const std::string& key) override {
    sqlite3_bind_text(select_.get(), 1, key.data(), key_length, SQLITE_STATIC);
    expect(sqlite3_step(select_.get()) == SQLITE_ROW, "SQLite cannot fetch");
    // The blob belongs to the statement and is gone after the reset, so it is copied first. The
    // reset also ends the read, which would otherwise stay open and hinder later writes and
    // checkpoints.
    std::string record(static_cast<const char*>(sqlite3_column_blob(select_.get(), 0)), record_length);
    sqlite3_reset(select_.get());
    return record;
  }

  std::string path_;
  // Declared before the statements so that it is destroyed after them: sqlite3_close refuses to
  // close a connection with statements not yet finalized.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_{nullptr, sqlite3_close};
  Statement insert_{nullptr, sqlite3_finalize};
  Statement select_{nullptr, sqlite3_finalize};
};

using Operation = void (Store::*)();
using Times = std::vector<double>;  // microseconds for one operation, round by round

// The result is indexed by contender, in the order of stores, and then by round. A round of 1000
// steps that takes 0.004 s is entered as 4 us.
std::vector<Times> race(const std::vector<Store*>& stores, Operation operation, int round_count,
                        int steps = round_size) {
  std::vector<Times> times(stores.size());
  for (int round = 0; round < round_count; ++round) {
    for (std::size_t contender = 0; contender < stores.size(); ++contender) {
      const double seconds = seconds_for([&] {
        for (int step = 0; step < steps; ++step) (stores[contender]->*operation)();
      });
      times[contender].push_back(seconds * 1e6 / steps);
    }
  }
  return times;
}

long resident_kilobytes() {
  long total_pages = 0;
  long resident_pages = 0;
  // The first two fields of statm are the total and the resident size in pages. With pages of 4096
  // bytes, 2560 resident pages come to 10240 KB.
  std::ifstream("/proc/self/statm") >> total_pages >> resident_pages;
  return resident_pages * sysconf(_SC_PAGESIZE) / 1024;
}

void compare_with_sqlite(const std::string& directory, GateStore& gate) {
  SqliteStore journal(directory + "/journal.db", "DELETE");
  SqliteStore wal(directory + "/wal.db", "WAL");
  wal.reach_steady_log();
  const auto report = [&](const char* name, Operation operation, double target) {
    const auto times = race({&gate, &journal, &wal}, operation, rounds);
    std::printf(
        "%-6s gate %5.1f us, SQLite %5.1f us: %s times as fast (target: at least %.1f); WAL %5.1f us: "
        "%s\n",
        name, median(times[0]), median(times[1]), ratio_text(ratios_of(times[1], times[0])).c_str(), target,
        median(times[2]), ratio_text(ratios_of(times[2], times[0])).c_str());
  };
  std::printf(
      "%d records; SQLite with synchronous = OFF, rollback journal (DELETE), and WAL in its steady size\n",
      small_count);
  // The adds must run first: they fill all three stores equally, and the fetches then draw from
  // those records. The gate's records stay behind for compare_sizes.
  report("add", &Store::add_next, 2.0);
  report("fetch", &Store::fetch_any, 1.0);
}

// Each add is on the disk before the next begins.
void compare_durable(const std::string& directory) {
  constexpr int durable_rounds = 20;
  constexpr int durable_round_size = 50;
  GateStore gate(directory, "DURABLE.DAT", GateStore::Syncing::each_add);
  SqliteStore journal(directory + "/durable-journal.db", "DELETE", "FULL");
  SqliteStore wal(directory + "/durable-wal.db", "WAL", "FULL");
  wal.reach_steady_log();
  const auto times = race({&gate, &journal, &wal}, &Store::add_next, durable_rounds, durable_round_size);
  std::printf(
      "durable add, the gate syncing each add, SQLite with synchronous = FULL: gate %6.1f us, rollback "
      "journal %6.1f us: %s times as fast; WAL in its steady size %6.1f us: %s\n",
      median(times[0]), median(times[1]), ratio_text(ratios_of(times[1], times[0])).c_str(), median(times[2]),
      ratio_text(ratios_of(times[2], times[0])).c_str());
}

void compare_sizes(const std::string& directory, GateStore& small) {
  GateStore large(directory, "LARGE.DAT");
  std::printf("%d records against %d\nmemory", large_count, small_count);
  for (int count = 1; count <= large_count; ++count) {
    large.add_next();
    // Memory is shown at 100,000, 500,000 and 1,000,000 records. The figure is that of the whole
    // process, including the small store, which is still open.
    if (count == small_count || count == large_count / 2 || count == large_count) {
      std::printf(" %ld KB at %d,", resident_kilobytes(), count);
    }
  }
  std::printf(" (target: no growth)\n");

  const auto report = [&](const char* name, Operation operation, int round_count) {
    const auto times = race({&large, &small}, operation, round_count);
    std::printf("%-6s %5.1f us against %5.1f us: %s times the cost (target: at most 1.5)\n", name,
                median(times[0]), median(times[1]), ratio_text(ratios_of(times[0], times[1])).c_str());
  };
  // Fetches come before adds so that they meet the stores at their stated sizes; the 20 rounds of
  // adds then put 20,000 more records into each.
  report("fetch", &Store::fetch_any, rounds);
  report("add", &Store::add_next, rounds / 5);
}

}  // namespace

int main() {
  return run([](const std::string& directory) {
    // The temporary stream is closed at the end of this statement, so the configuration is written
    // out before the first station opens it.
    std::ofstream(directory + "/station.conf") << "drive C = .\n";
    GateStore small(directory, "SMALL.DAT");
    compare_with_sqlite(directory, small);
    compare_durable(directory);
    // Relies on compare_with_sqlite having filled the small store; an empty one could not be
    // fetched from.
    compare_sizes(directory, small);
  });
}
