// Closes a period of the sample company with 100,000 and with 1,000,000 more lines, with the progress display
// going to a terminal, and compares that with the floor: reading the old generation's files and writing as
// many bytes, in blocks of a megabyte, with one sync at the end.
//
// What is timed is the whole close as the user runs it, from its checks and its question, answered at once,
// to the write of the options record that switches the period. Between rounds the books are put back in the
// period that was closed, so that every round closes the same one. The lines are entered through the server,
// as entry does, so that the old files are as a month's work leaves them. The close and its floor take
// turns, and each ratio is taken between neighbouring rounds.

#include <array>
#include <random>

#include "apps/common/gl_posting.h"
#include "apps/gl/closing_rules.h"
#include "apps/gl/functions.h"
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
  std::vector<double> close_seconds;
  std::vector<double> floor_seconds;
  double peak_megabytes = 0;
};

// The options as they were before the close, and no files of the generation that it wrote.
void reopen_period(const gl::Ledger& ledger, const gl::LedgerFiles& new_files) {
  Runtime& rt = ledger.rt;
  const Table<GlOptionsRecord> file = ledger.options_file(open_mode::shared);
  gl::OPENFILESET(rt, {file});
  Row<GlOptionsRecord> options = file.find("GL").value();
  expect(options.gl_generation != ledger.options.gl_generation, "the period was not closed");
  options.gl_generation = ledger.options.gl_generation;
  options.current_period = ledger.options.current_period;
  options.fiscal_year = ledger.options.fiscal_year;
  file.rewrite(options);
  rt_closeall(rt);
  rt.common.gl_generation = options.gl_generation;
  rt.common.hand_over.gl_generation = options.gl_generation;
  for (const FileEntry& new_file : new_files.all()) static_cast<void>(kill_keyed_file(rt, new_file.name));
}

// The two take turns.
Figures measure(const gl::Ledger& ledger, const PseudoTerminal& terminal, int lines, int rounds) {
  Runtime& rt = ledger.rt;
  const GlOptionsRecord new_options = gl::options_after_close(ledger.options, rt.common.work_date);
  const gl::LedgerFiles new_files(
      rt, {ledger.names.path, new_options.gl_generation.str(), ledger.names.company_id},
      open_mode::exclusive);
  Figures figures{lines};
  for (int round = 0; round < rounds; ++round) {
    gl::OPENGLFILES(ledger);
    terminal.type("\r");
    figures.close_seconds.push_back(seconds_for([&] { gl::GLCLOSE(ledger); }));
    reopen_period(ledger, new_files);
    figures.floor_seconds.push_back(
        seconds_for([&] { copy_in_bulk(rt, ledger, ledger.names.path + "COPY.BIN"); }));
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
  const Figures small = measure(ledger, terminal, small_count, 15);
  post_lines(ledger, small_count, large_count - small_count);
  return {small, measure(ledger, terminal, large_count, 7)};
}

void report(const Figures& small, const Figures& large) {
  for (const Figures& figures : {small, large}) {
    std::printf(
        "%7d lines: the whole close %.3f s, reading and writing its bytes in bulk %.3f s: %s times as long "
        "(target: at most 3)\n",
        figures.lines, median(figures.close_seconds), median(figures.floor_seconds),
        ratio_text(ratios_of(figures.close_seconds, figures.floor_seconds)).c_str());
  }
  // The two sizes cannot take turns, as the larger one is the smaller with more lines.
  std::printf("ten times the lines: %.1f times as long, fastest against fastest (target: at most 11)\n",
              minimum(large.close_seconds) / minimum(small.close_seconds));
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
