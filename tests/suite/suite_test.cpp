/*
 * Builds complete installations for the suite tests and runs the suite on them through the
 * launcher. Tests that need the data and not the screens go through with_files, which has a server
 * and a Runtime but no driver. The structure check goes straight to the files on the disk.
 */
#include "tests/suite/suite_test.h"

#include <filesystem>

#include "server/launcher.h"
#include "server/resident_server.h"
#include "tests/harness/locations.h"

namespace qta::test {

InstalledHome::InstalledHome() {
  // The configuration is read before the sample is copied in and written back afterwards, so that
  // one in the sample cannot replace it.
  const std::string configuration = read("station.conf");
  copy_from(build_path("sample"));
  write("station.conf", configuration);
  for (const auto& program : std::filesystem::directory_iterator(build_path("programs"))) {
    add_program(program.path().filename().string());
  }
}

int run_suite(TestStation& station, const std::string& command_list) {
  // T1 is only the default; a test can set another type before the run.
  if (!station.environment.get("QTXID")) station.environment.set("QTXID", "T1");
  // The launcher takes its first argument as the program, so a command list needs R7.RTM named
  // before it. Without a list the launcher picks R7.RTM by itself.
  const Arguments arguments = command_list.empty() ? Arguments{} : Arguments{"R7.RTM", command_list};
  return station.run([&] { return run_launcher(station, arguments); });
}

void with_files(const Home& home, const std::function<void(Runtime&)>& work) {
  TestStation station(home);
  // It is not named again, but must be there before rt and outlast it, which the order of these
  // declarations ensures.
  const ResidentServer server(station);
  Runtime rt(station);
  work(rt);
  rt_closeall(rt);
}

std::vector<std::string> faults_of_all_keyed_files(const Home& home, LastWriter writer) {
  std::vector<std::string> found;
  for (const auto& file : std::filesystem::recursive_directory_iterator(home.path())) {
    if (!file.path().extension().string().starts_with(".D")) continue;
    const KeyedPair pair = read_keyed_pair(file.path());
    // A data file without an index is no keyed file, so it is passed over.
    if (pair.index.empty()) continue;
    for (const std::string& fault : keyed_file_faults(pair, writer))
      found.push_back(file.path().string() + ": " + fault);
  }
  return found;
}

Script& sign_on(Script& script, const std::string& company_id) {
  return script.see("Date....:")
      .type("{Enter}")
      .see("Company ID")
      .type(company_id + "{Enter}")
      .see("QTA Main Menu");
}

Script& sign_off(Script& script) { return script.see("QTA Main Menu").type("{Esc}{F10}"); }

std::string SuiteTest::printed() const { return home.exists("lpt1.txt") ? home.read("lpt1.txt") : ""; }

}  // namespace qta::test
