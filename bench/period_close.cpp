// Closes a period of the sample company with 10,000 and with 100,000 more lines, with the progress display
// going to a terminal, and compares that with the gate calls that carrying and verifying the lines need.
//
// What is timed is the writing of the next generation, up to its sync: all of the close but its question and
// the one write of the options record, so that every round closes the same period.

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

constexpr int small_count = 10'000;
constexpr int large_count = 100'000;
constexpr int rounds = 9;

// Balanced pairs for accounts in no order, as a month's work leaves them.
void post_lines(const gl::Ledger& ledger, int count) {
  constexpr std::array accounts = {10100, 11000, 12000, 20100, 40010, 40020, 50000, 60010, 61000, 62000};
  std::minstd_rand random;
  gl::OPENGLFILES(ledger);
  LedgerSession session(ledger.master, ledger.transactions);
  for (int number = 0; number < count; ++number) {
    GlTransactionRecord line{.account_key = Text<6>(account_key_of(accounts[random() % accounts.size()])),
                             .reference = Text<8>(std::to_string(number / 2)),
                             .source_code = static_cast<char>('1' + number / 2 % 5),
                             .posting_period = ledger.options.current_period,
                             .entry_period = ledger.options.current_period};
    line.amount = (number / 2 % 9973 + 1) / (number % 2 ? -100.0 : 100.0);
    GlAccount account = ledger.master.find(GlMasterRecord::posting_key(line.account_key)).value();
    post_current(account, line.amount);
    session.post(line, account);
  }
  rt_closeall(ledger.rt);
}

template <class Action>
void for_each_line(Gate& gate, int file, Action action) {
  GlTransactionRecord line;
  KeyEntry key;
  for (Status status = gate.tsv_firstkey(file, key); status == ST_OK || status == ST_KEYDIFF;
       status = gate.tsv_keynext(file, key)) {
    expect(!failed(gate.tsv_read(file, key.position, writable_bytes_of(line))), "the gate cannot read");
    action(line);
  }
}

void bare_gate_calls(Runtime& rt, const gl::LedgerFiles& old_files, const gl::LedgerFiles& new_files) {
  expect(!failed(new_files.transactions.create()) &&
             !rt_openfiles(rt, {old_files.transactions, new_files.transactions}),
         "the transaction files cannot be opened");
  Gate& gate = rt.gate();
  const int target = new_files.transactions.handle();
  int unverified = 0;
  for_each_line(gate, old_files.transactions.handle(), [&](const GlTransactionRecord& line) {
    RecordPosition position = 0;
    expect(!failed(gate.tsv_addrec(target, bytes_of(line), position)) &&
               !failed(gate.tsv_addkey(target, {1, line.account_key.str(), position})) &&
               !failed(gate.tsv_addkey(target, {2, line.source_code + line.reference.str(), position})),
           "the gate cannot add");
    ++unverified;
  });
  for_each_line(gate, target, [&](const GlTransactionRecord&) { --unverified; });
  expect(unverified == 0, "lines were lost");
  rt_closeall(rt);
}

struct Figures {
  double close_seconds = 1e9;
  double gate_seconds = 1e9;
  double peak_megabytes = 0;
};

// The two take turns. The fastest round of each is the one least disturbed by the machine's other work.
Figures measure(const gl::Ledger& ledger) {
  Runtime& rt = ledger.rt;
  const GlOptionsRecord new_options = gl::options_after_close(ledger.options, rt.common.work_date);
  const gl::LedgerFiles old_files(rt, ledger.names, open_mode::exclusive_read);
  const gl::LedgerFiles new_files(
      rt, {ledger.names.path, new_options.gl_generation.str(), ledger.names.company_id},
      open_mode::exclusive);
  const auto time = [&](double& best, const auto& work) {
    best = std::min(best, seconds_for(work));
    for (const FileEntry& file : new_files.all()) static_cast<void>(kill_keyed_file(rt, file.name));
  };

  Figures figures;
  for (int round = 0; round < rounds; ++round) {
    gl::OPENGLFILES(ledger);
    time(figures.close_seconds, [&] { expect(write_next_generation(ledger, new_options), "no close"); });
    time(figures.gate_seconds, [&] { bare_gate_calls(rt, old_files, new_files); });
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
  post_lines(ledger, small_count);
  const Figures small = measure(ledger);
  post_lines(ledger, large_count - small_count);
  return {small, measure(ledger)};
}

void report(const Figures& small, const Figures& large) {
  for (const auto& [count, figures] : {std::pair{small_count, small}, {large_count, large}}) {
    std::printf("%6d lines: close %.3f s, bare gate calls %.3f s: %.2f times as long (target: at most 1.5)\n",
                count, figures.close_seconds, figures.gate_seconds,
                figures.close_seconds / figures.gate_seconds);
  }
  std::printf("ten times the lines: %.1f times as long (target: at most 13)\n",
              large.close_seconds / small.close_seconds);
  std::printf("peak memory: %.1f MB, then %.1f MB (target: flat, and under 32)\n", small.peak_megabytes,
              large.peak_megabytes);
}

}  // namespace

int main() {
  return run([](const std::string& home) {
    const auto [small, large] = measure_both(home);
    report(small, large);
  });
}
