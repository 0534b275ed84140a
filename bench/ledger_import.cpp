// Imports 10,000 and 100,000 lines into the sample company's ledger, each time in a new installation. What
// is timed is the whole program: its questions, the postings, the printed report and the final sync.
//
//   bench_ledger_import            both sizes, five rounds each
//   bench_ledger_import --once N   one import of N lines, and its seconds, for taking turns with another
//   build

#include "apps/import/ledger_import.h"

#include <array>
#include <fstream>
#include <random>

#include "driver/installed_driver.h"
#include "install/home.h"
#include "measuring.h"
#include "platform/host_station.h"
#include "platform/memory_console.h"
#include "records/gl_records.h"
#include "records/hand_over_block.h"
#include "records/transfer_files.h"
#include "server/resident_server.h"

namespace {

using namespace bench;
using namespace qta;

constexpr int rounds = 5;
const std::string transfer_name = "PSGL06X.D01";

// Accepts the two questions of an import. Any further one hangs up.
class AgreeingConsole : public MemoryConsole {
 public:
  Key wait_key() override { return answers_left_-- > 0 ? key::enter : MemoryConsole::wait_key(); }

 private:
  int answers_left_ = 2;
};

// Balanced pairs for accounts in no order.
void write_transfer_file(const std::string& path, int count) {
  constexpr std::array accounts = {10100, 10200, 11000, 21000, 23000, 40020, 41000, 65020};
  std::minstd_rand random;
  std::ofstream file(path, std::ios::binary);
  file << padded(bytes_of(TransferHeader::fresh(transfer_name, "06/14/94", count)), sizeof(GlTransferRecord));
  for (int number = 0; number < count; ++number) {
    GlTransferRecord line{.line_date = Text<8>("06/13/94"),
                          .line_account = Text<6>(account_key_of(accounts[random() % accounts.size()])),
                          .line_reference = Text<8>(std::to_string(number / 2)),
                          .line_period = Text<2>("06")};
    line.line_amount = (number / 2 % 9973 + 1) / (number % 2 ? -100.0 : 100.0);
    file << bytes_of(line);
  }
}

HandOverBlock from_selector() {
  HandOverBlock block{.work_date = Text<8>("06/15/94"), .company_id = Text<2>("01")};
  block.config_type = "T1";
  block.mode_letter = 'M';
  block.addon_recno = std::string_view("\1\0", 2);
  block.addon_code = "PS";
  block.addon_flag = 'P';
  return block;
}

double seconds_to_import(const std::string& home, int count) {
  std::filesystem::remove_all(home);
  install::create_home(home, QTA_INSTALL_SOURCES, 94);
  const std::string ledger = home + "/C/QTA/01GLDATA/";
  write_transfer_file(ledger + transfer_name, count);
  const auto station =
      open_host_station({home + "/station.conf", home + "/C/QTA"}, std::make_unique<AgreeingConsole>());
  const ResidentServer server(*station);
  InstalledDriver driver(*station);
  driver->dsv_putvalue(bytes_of(from_selector()));

  const double seconds =
      seconds_for([&] { imports::run_ledger_import(*station, imports::LedgerLoader::current_period); });

  std::ifstream report(home + "/spool/lpt1.txt");
  for (std::string line; std::getline(report, line);) count -= contains(line, "SUCCESSFULLY");
  expect(count == 0 && !std::filesystem::exists(ledger + transfer_name), "lines were left");
  return seconds;
}

// The fastest round is the one least disturbed by the machine's other work.
double measure(const std::string& home, int count) {
  double best = seconds_to_import(home, count);
  for (int round = 1; round < rounds; ++round) best = std::min(best, seconds_to_import(home, count));
  std::printf("%6d lines: %.3f s, peak memory %.1f MB (target: flat)\n", count, best, peak_megabytes());
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--once") {
    const int count = std::atoi(argv[2]);
    return run([&](const std::string& directory) {
      std::printf("%d lines: %.3f s\n", count, seconds_to_import(directory + "/home", count));
    });
  }
  return run([](const std::string& directory) {
    const double small = measure(directory + "/home", 10'000);
    const double large = measure(directory + "/home", 100'000);
    std::printf("ten times the lines: %.1f times as long (target: at most 13)\n", large / small);
  });
}
