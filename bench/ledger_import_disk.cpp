// The G/L import of 100,000 lines, through the whole program, against the disk:
//
// - against SQLite making the same change for each line (the line with two indexed keys, its account's
//   balance and the control row with the count and the total) in a new database, 200 lines a transaction
//   with synchronous = FULL, once with a write-ahead log and once with a rollback journal. The import and
//   the two take turns, import by import, and each ratio is taken between neighbours;
// - the bytes that one import sends to the disk, as the kernel counts them for the process (write_bytes of
//   /proc/self/io: the whole piece of a file's cache, a page or more, each time a clean one is written into;
//   less what was cancelled, as the pages of a file deleted first), against the size of the files that the
//   import creates or writes: the ledger's and the company's files and the printed report as they are once it
//   is over, the transfer file, whose lines it marks before it deletes it, as it was before, and the journal
//   only where the import made it. The installation is on the disk before the count begins, and the file
//   system is synced before it ends.

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <map>

#include "ledger_import_run.h"
#include "measuring.h"
#include "sqlite_ledger.h"

namespace {

using namespace bench;

constexpr int lines = 100'000;
constexpr int lines_a_transaction = 200;
constexpr int pairs = 7;

double seconds_in_sqlite(const std::string& path, const std::string& journal_mode) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
  return seconds_for([&] {
    SqliteLedger database(path, journal_mode, {import_accounts.begin(), import_accounts.end()});
    for (int first = 0; first < lines; first += lines_a_transaction) {
      database.begin();
      for (int number = first; number < first + lines_a_transaction; ++number) {
        database.add_line(number, amount_of(number));
      }
      database.commit();
    }
  });
}

void compare_with_sqlite(const std::string& directory) {
  std::vector<double> suite;
  std::vector<double> wal;
  std::vector<double> rollback;
  for (int pair = 0; pair < pairs; ++pair) {
    suite.push_back(seconds_to_import(directory + "/home", lines));
    wal.push_back(seconds_in_sqlite(directory + "/wal.db", "WAL"));
    rollback.push_back(seconds_in_sqlite(directory + "/rollback.db", "DELETE"));
  }
  std::printf(
      "%d lines imported in %.2f s; SQLite, %d lines a transaction, WAL/FULL %.2f s: %s times as long "
      "(target: at least 1); DELETE/FULL %.2f s: %s times as long\n",
      lines, median(suite), lines_a_transaction, median(wal), ratio_text(ratios_of(wal, suite)).c_str(),
      median(rollback), ratio_text(ratios_of(rollback, suite)).c_str());
}

struct DiskWrites {
  std::uint64_t handed = 0;     // wchar: what the process handed to write calls
  std::uint64_t written = 0;    // write_bytes
  std::uint64_t cancelled = 0;  // cancelled_write_bytes: dirty pages of files cut or deleted
};

DiskWrites disk_writes_so_far() {
  DiskWrites writes;
  std::ifstream io("/proc/self/io");
  std::string name;
  for (std::uint64_t value = 0; io >> name >> value;) {
    if (name == "wchar:") writes.handed = value;
    if (name == "write_bytes:") writes.written = value;
    if (name == "cancelled_write_bytes:") writes.cancelled = value;
  }
  expect(writes.written > 0, "/proc/self/io shows no writes");
  return writes;
}

struct FileState {
  std::uintmax_t size;
  std::filesystem::file_time_type changed;
  bool operator==(const FileState&) const = default;
};

std::map<std::string, FileState> files_under(const std::string& directory) {
  std::map<std::string, FileState> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file()) files[entry.path()] = {entry.file_size(), entry.last_write_time()};
  }
  return files;
}

// Whatever a child process writes is not in this process's count, so the import must start none.
long children_seen() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss + usage.ru_nvcsw + usage.ru_nivcsw;
}

double megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / 1e6; }

// The sizes of what the import wrote, by kind.
struct WrittenFiles {
  std::uintmax_t books = 0;
  std::uintmax_t report = 0;
  std::uintmax_t marked_and_deleted = 0;  // the transfer file: its lines marked as posted, then it is deleted
  std::uintmax_t journal = 0;
  bool journal_is_new = false;
  // The journal's room is made ahead and reused: one that was there before counts nothing.
  std::uintmax_t total() const {
    return books + report + marked_and_deleted + (journal_is_new ? journal : 0);
  }
};

WrittenFiles written_files(const std::string& home, const std::map<std::string, FileState>& before,
                           const std::map<std::string, FileState>& after) {
  WrittenFiles files;
  for (const auto& [path, state] : before) {
    if (!after.contains(path)) files.marked_and_deleted += state.size;
  }
  for (const auto& [path, state] : after) {
    const auto earlier = before.find(path);
    if (earlier != before.end() && earlier->second == state) continue;
    if (std::filesystem::path(path).filename() == "QTA.JNL") {
      files.journal = state.size;
      files.journal_is_new = earlier == before.end();
    } else {
      (path.starts_with(home + "/spool/") ? files.report : files.books) += state.size;
    }
  }
  return files;
}

void count_disk_writes(const std::string& directory) {
  const std::string home = directory + "/home";
  prepare_import(home, lines);
  const auto files_before = files_under(home);
  const long children_before = children_seen();
  const DiskWrites before = disk_writes_so_far();
  static_cast<void>(seconds_of_import(home, lines));
  sync_file_system(home);
  const DiskWrites after = disk_writes_so_far();
  expect(children_seen() == children_before, "the import started another process");

  const WrittenFiles files = written_files(home, files_before, files_under(home));
  // Pages of a file that is cut or deleted before they are written never reach the disk.
  const std::uint64_t cancelled = after.cancelled - before.cancelled;
  const std::uint64_t written = after.written - before.written - cancelled;
  std::printf(
      "%d lines: %.1f MB handed to write calls, %.1f MB reaching the disk (write_bytes less %.1f MB "
      "cancelled) for %.1f MB of files that the import writes (books %.1f MB and printed report %.1f MB "
      "at their size after it; the transfer file, whose lines it marks and which it then deletes, %.1f MB "
      "at its size before; journal QTA.JNL %.1f MB, %s): %.2f times their size (target: at most 3)\n",
      lines, megabytes(after.handed - before.handed), megabytes(written), megabytes(cancelled),
      megabytes(files.total()), megabytes(files.books), megabytes(files.report),
      megabytes(files.marked_and_deleted), megabytes(files.journal),
      files.journal_is_new ? "new" : "there before and not counted",
      static_cast<double>(written) / static_cast<double>(files.total()));
}

}  // namespace

int main() {
  return run([](const std::string& directory) {
    compare_with_sqlite(directory);
    count_disk_writes(directory);
  });
}
