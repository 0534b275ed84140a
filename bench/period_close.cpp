// Closes a period of the sample company with 100,000 and with 1,000,000 more lines, with the progress display
// going to a terminal, and compares that with the floor: reading the old generation's files and writing as
// many bytes, in blocks of a megabyte, with one sync at the end.
//
// What is timed is the writing of the next generation, up to its sync: all of the close but its question and
// the one write of the options record, so that every round closes the same period. The lines are entered
// through the server, as entry does, so that the old files are as a month's work leaves them.

#include <array>
#include <random>

#include "apps/common/gl_posting.h"
#include "apps/gl/closing_rules.h"
#include "apps/gl/next_generation.h"
#include "driver/installed_driver.h"
#include "install/home.h"
#include "platform/host_station.h"
#include "pseudo_terminal.h"
#include "runtime/disks.h"
#include "runtime/frame.h"
#include "server/resident_server.h"

namespace {

using namespace bench;
using namespace qta;

constexpr int small_count = 100'000;
constexpr int large_count = 1'000'000;
constexpr std::size_t block_size = 1024 * 1024;

// Balanced pairs for accounts in no order, as a month's work leaves them.
void post_lines(const gl::Ledger& ledger, int first, int count) {
  constexpr std::array accounts = {10100, 11000, 12000, 20100, 40010, 40020, 50000, 60010, 61000, 62000};
  std::minstd_rand random(first + 1);
  gl::OPENGLFILES(ledger);
  for (int number = first; number < first + count; ++number) {
    GlTransactionRecord line{.account_key = Text<6>(account_key_of(accounts[random() % accounts.size()])),
                             .reference = Text<8>(std::to_string(number / 2)),
                             .source_code = static_cast<char>('1' + number / 2 % 5),
                             .posting_period = ledger.options.current_period,
                             .entry_period = ledger.options.current_period};
    line.amount = (number / 2 % 9973 + 1) / (number % 2 ? -100.0 : 100.0);
    ledger.transactions.add(line);
  }
  GlControlRecord control = READCONTROL(ledger.master);
  control.count_lines(count, 0);
  WRITECONTROL(ledger.master, control);
  rt_closeall(ledger.rt);
}

// The bytes of the old generation, read and written again in blocks, and synced once.
void copy_in_bulk(Runtime& rt, const gl::Ledger& ledger, const std::string& copy_name) {
  FileSystem& files = rt.files();
  const FileHandle copy = *files.create(copy_name, Creation::replace_existing);
  std::string block(block_size, '\0');
  std::uint64_t written = 0;
  for (const FileEntry& file : ledger.all()) {
    for (const std::string& name : {file.name, index_name_of(file.name)}) {
      const FileHandle source = *files.open(name, {Access::read, Sharing::deny_write});
      for (std::uint64_t offset = 0;; offset += block.size()) {
        const std::size_t count = *source->read_at(offset, block);
        if (count == 0) break;
        expect(!failed(copy->write_at(written, std::string_view(block).substr(0, count))), "no room");
        written += count;
      }
    }
  }
  expect(!failed(copy->sync()) && !failed(copy->close()) && !failed(files.remove(copy_name)), "no sync");
}

struct Figures {
  int lines = 0;
  double close_seconds = 1e9;
  double floor_seconds = 1e9;
  double peak_megabytes = 0;
};

// The two take turns. The fastest round of each is the one least disturbed by the machine's other work.
Figures measure(const gl::Ledger& ledger, int lines, int rounds) {
  Runtime& rt = ledger.rt;
  const GlOptionsRecord new_options = gl::options_after_close(ledger.options, rt.common.work_date);
  const gl::LedgerFiles new_files(
      rt, {ledger.names.path, new_options.gl_generation.str(), ledger.names.company_id},
      open_mode::exclusive);
  const auto time = [&](double& best, const auto& work) {
    best = std::min(best, seconds_for(work));
    for (const FileEntry& file : new_files.all()) static_cast<void>(kill_keyed_file(rt, file.name));
  };

  Figures figures{lines};
  for (int round = 0; round < rounds; ++round) {
    gl::OPENGLFILES(ledger);
    time(figures.close_seconds, [&] { expect(write_next_generation(ledger, new_options), "no close"); });
    time(figures.floor_seconds, [&] { copy_in_bulk(rt, ledger, ledger.names.path + "COPY.BIN"); });
  }
  figures.peak_megabytes = peak_megabytes();
  return figures;
}

std::array<Figures, 2> measure_both(const std::string& home) {
  const PseudoTerminal terminal;
  install::create_home(home, QTA_INSTALL_SOURCES, 94);
  const auto station = open_host_station({home + "/station.conf", home + "/C/QTA"}, terminal.make_console());
  const ResidentServer server(*station);
  const InstalledDriver driver(*station);
  Runtime rt(*station);
  rt.common.company_id = "01";
  rt.common.config_type = "T1";
  rt.common.work_date = "06/15/94";
  rt_startup(rt);

  const gl::Ledger ledger = gl::GLSTART(rt);
  post_lines(ledger, 0, small_count);
  const Figures small = measure(ledger, small_count, 15);
  post_lines(ledger, small_count, large_count - small_count);
  return {small, measure(ledger, large_count, 5)};
}

void report(const Figures& small, const Figures& large) {
  for (const Figures& figures : {small, large}) {
    std::printf(
        "%7d lines: close %.3f s, reading and writing its bytes in bulk %.3f s: %.1f times as long "
        "(target: at most 10)\n",
        figures.lines, figures.close_seconds, figures.floor_seconds,
        figures.close_seconds / figures.floor_seconds);
  }
  std::printf("ten times the lines: %.1f times as long (target: at most 11)\n",
              large.close_seconds / small.close_seconds);
  std::printf("peak memory: %.1f MB at %d lines, %.1f MB at %d lines (target: at most 32)\n",
              small.peak_megabytes, small.lines, large.peak_megabytes, large.lines);
}

}  // namespace

int main() {
  return run([](const std::string& home) {
    const auto [small, large] = measure_both(home);
    report(small, large);
  });
}
