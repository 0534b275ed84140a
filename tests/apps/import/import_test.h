#pragma once

#include <gmock/gmock.h>

#include <limits>

#include "driver/installed_driver.h"
#include "records/transfer_files.h"
#include "server/resident_server.h"
#include "tests/suite/books.h"

namespace qta::test {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

inline constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The sample's waiting files.
inline const std::string ledger_transfer = "C/QTA/01GLDATA/PSGL06X.D01";
inline const std::string next_ledger_transfer = "C/QTA/01GLDATA/PSGL07X.D01";
inline const std::string receipts_transfer = "C/QTA/01ARDATA/PSAR01X.D01";
inline const std::string inventory_transfer = "C/QTA/01INDATA/PSINX.D01";
inline const std::string payroll_transfer = "C/QTA/01PRDATA/PSPRX.D01";

template <class Record>
void write_transfer(const Home& home, const std::string& path, const std::vector<Record>& records,
                    const std::string& tail = "") {
  home.write(path, transfer_file_content(path.substr(path.rfind('/') + 1), "06/14/94", records) + tail);
}

// As the selector leaves it for the sample's additional module.
inline HandOverBlock handed_over() {
  return {.entry_flag = '1',
          .work_date = Text<8>("06/15/94"),
          .company_id = Text<2>("01"),
          .config_type = Text<2>("T1"),
          .mode_letter = 'M',
          .addon_recno = Text<2>(std::string_view("\1\0", 2)),
          .addon_code = Text<2>("PS"),
          .addon_flag = 'P'};
}

using Program = std::function<int(Station&)>;

// Runs one program without the menus. The block becomes the one that it leaves; the answer is the program
// that it names.
inline std::string run_alone(TestStation& station, const Program& program, HandOverBlock& block) {
  const ResidentServer server(station);
  InstalledDriver driver(station);
  driver->dsv_putvalue(bytes_of(block));
  station.run([&] { return program(station); });
  const ValueBuffer& buffer = driver->value_buffer();
  block = record_from<HandOverBlock>({buffer.data.data(), buffer.data.size()});
  return driver.next_program().value_or("");
}

class ImportTest : public SuiteTest {
 protected:
  // `keys` lead from the main menu to a module's import item.
  Script& start_from_menu(const std::string& keys) {
    return sign_on(script()).type(keys).see("P - Point of Sale").type("P");
  }

  // From the list to which an import returns, out of the suite.
  void finish_at_menu() {
    sign_off(
        script().see("Select Additional Module").type("{F10}").see("Processing Menu").type("{Shift-F10}"));
    run();
  }

  std::string run_alone(const Program& program) { return test::run_alone(station, program, block); }

  HandOverBlock block = handed_over();
};

}  // namespace qta::test
