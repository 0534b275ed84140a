/*
 * Decides whether this machine can run the suite and reports the result as one printed line and an
 * exit code. The tests run from the platform to the configuration file to the journal, and the
 * first that fails ends the check. unmet_requirement covers the platform part and prints nothing
 * itself.
 */
#include "server/start_up_check.h"

#include <array>
#include <utility>

#include "server/change_journal.h"

namespace qta {
namespace {

constexpr std::pair oldest_dos{3, 10};
constexpr std::size_t configuration_sample_size = 250;

}  // namespace

std::optional<std::string> unmet_requirement(Station& station) {
  // Pairs compare the major number first: 2.11 and 3.0 are refused, 3.10 and 4.0 pass.
  if (std::pair{station.machine.dos_major, station.machine.dos_minor} < oldest_dos) {
    return "Quernvale Tallyvane Accounting Requires DOS 3.1 Or Higher.";
  }
  if (!station.file_sharing_works()) return "Quernvale Tallyvane Accounting Requires SHARE to be loaded.";
  if (auto unwritable = station.unwritable_directory()) return unwritable;
  return station.sharing_hazard();
}

int run_start_up_check(Station& station, const Arguments&) {
  if (const auto complaint = unmet_requirement(station)) {
    station.streams().write_output("\n" + *complaint + "\n");
    return CK_PLATFORM;
  }

  auto configuration = station.files().open("PRINTER.D@@", {Access::read, Sharing::deny_write});
  if (!configuration) {
    station.streams().write_output("Quernvale Tallyvane Accounting configuration file not found.\n\r");
    return CK_NOCONFIG;
  }
  std::array<char, configuration_sample_size> sample{};
  if (!(*configuration)->read_at(0, sample)) {
    station.streams().write_output("Quernvale Tallyvane Accounting configuration corrupt.\n\r");
    return CK_NOCONFIG;
  }
  // The journal's complaint shares the exit code of a missing configuration, so the printed text
  // alone tells them apart.
  if (const auto problem = server::journal_problem(station)) {
    station.streams().write_output(*problem + "\n\r");
    return CK_NOCONFIG;
  }
  station.streams().write_output("File sharing works.\n\r");
  return CK_READY;
}

}  // namespace qta
