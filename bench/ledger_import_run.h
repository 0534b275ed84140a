#pragma once

// One import of G/L lines into the sample company's ledger in a new installation, through the whole
// program as the loader runs it in a station of its own: its questions, the postings, the printed report
// and the final sync.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "apps/import/ledger_import.h"
#include "driver/installed_driver.h"
#include "install/home.h"
#include "measuring.h"
#include "platform/host_station.h"
#include "platform/memory_console.h"
#include "records/gl_records.h"
#include "records/hand_over_block.h"
#include "records/transfer_files.h"
#include "server/resident_server.h"

namespace bench {

// The accounts of the transfer file's lines.
constexpr std::array import_accounts = {10100, 10200, 11000, 21000, 23000, 40020, 41000, 65020};
const std::string transfer_name = "PSGL06X.D01";

inline std::string ledger_directory_of(const std::string& home) { return home + "/C/QTA/01GLDATA/"; }

// Accepts the two questions of an import. Any further one hangs up.
class AgreeingConsole : public qta::MemoryConsole {
 public:
  qta::Key wait_key() override { return answers_left_-- > 0 ? qta::key::enter : MemoryConsole::wait_key(); }

 private:
  int answers_left_ = 2;
};

// Balanced pairs for accounts in no order.
inline void write_transfer_file(const std::string& path, int count) {
  using namespace qta;
  std::minstd_rand random;
  std::ofstream file(path, std::ios::binary);
  file << padded(bytes_of(TransferHeader::fresh(transfer_name, "06/14/94", count)), sizeof(GlTransferRecord));
  for (int number = 0; number < count; ++number) {
    GlTransferRecord line{
        .line_date = Text<8>("06/13/94"),
        .line_account = Text<6>(account_key_of(import_accounts[random() % import_accounts.size()])),
        .line_reference = Text<8>(std::to_string(number / 2)),
        .line_period = Text<2>("06")};
    line.line_amount = amount_of(number);
    file << bytes_of(line);
  }
}

inline qta::HandOverBlock from_selector() {
  using namespace qta;
  HandOverBlock block{.work_date = Text<8>("06/15/94"), .company_id = Text<2>("01")};
  block.config_type = "T1";
  block.mode_letter = 'M';
  block.addon_recno = std::string_view("\1\0", 2);
  block.addon_code = "PS";
  block.addon_flag = 'P';
  return block;
}

// Writes to the disk whatever is waiting to be written on the file system that holds the path.
inline void sync_file_system(const std::string& path) {
  const int directory = open(path.c_str(), O_RDONLY | O_DIRECTORY);
  expect(directory >= 0 && syncfs(directory) == 0, "cannot sync " + path);
  close(directory);
}

// A new installation with a transfer file of `count` lines, all of it on the disk, so that none of its
// writing falls within the import.
inline void prepare_import(const std::string& home, int count) {
  std::filesystem::remove_all(home);
  qta::install::create_home(home, QTA_INSTALL_SOURCES, 94);
  write_transfer_file(ledger_directory_of(home) + transfer_name, count);
  sync_file_system(home);
}

// Imports the prepared lines and answers the seconds from the first question to the end of the program.
// Throws unless every line was transferred.
inline double seconds_of_import(const std::string& home, int count) {
  using namespace qta;
  const auto station =
      open_host_station({home + "/station.conf", home + "/C/QTA"}, std::make_unique<AgreeingConsole>());
  const ResidentServer server(*station);
  InstalledDriver driver(*station);
  driver->dsv_putvalue(bytes_of(from_selector()));

  const double seconds =
      seconds_for([&] { imports::run_ledger_import(*station, imports::LedgerLoader::current_period); });

  std::ifstream report(home + "/spool/lpt1.txt");
  for (std::string line; std::getline(report, line);) count -= contains(line, "SUCCESSFULLY");
  expect(count == 0 && !std::filesystem::exists(ledger_directory_of(home) + transfer_name),
         "lines were left");
  return seconds;
}

inline double seconds_to_import(const std::string& home, int count) {
  prepare_import(home, count);
  return seconds_of_import(home, count);
}

}  // namespace bench
