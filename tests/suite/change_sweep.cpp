/*
 * Checks that a change is all or nothing, by stopping it at one write after another and looking at
 * what is left. A first run without trouble gives the number of writes and the states before and
 * after. Each later run starts from the same bytes, is stopped, and has its journal settled by a
 * new station before the files are compared. The home is put back from raw file contents, but
 * compared as FileStates, where a keyed file counts by its records and not by the layout of its
 * index. A dialogue goes through the same loop, with its keys typed anew in each run.
 */
#include "tests/suite/change_sweep.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "records/configuration.h"
#include "server/change_journal.h"
#include "support/text.h"
#include "tests/harness/keyed_file_checker.h"

namespace qta::test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> files_under(const Home& home) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(home.path("C"))) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().string().substr(home.path().size());
    files.emplace(relative, home.read(relative));
  }
  return files;
}

// Files that the stopped run added are removed, and missing or altered ones are written again;
// files that already match are left alone.
void put_back(const Home& home, const std::map<std::string, std::string>& files) {
  for (const auto& [relative, content] : files_under(home)) {
    if (!files.contains(relative)) home.remove(relative);
  }
  for (const auto& [relative, content] : files) {
    if (!home.exists(relative) || home.read(relative) != content) home.write(relative, content);
  }
}

// The letter after the dot tells the two halves of a pair apart: X.K01 is the index of X.D01. An
// index without its data file is no pair, and is compared as a plain file.
bool is_index_of_pair(const fs::path& path) {
  std::string extension = path.extension().string();
  if (extension.size() < 2 || extension[1] != 'K') return false;
  extension[1] = 'D';
  fs::path data = path;
  return fs::exists(data.replace_extension(extension));
}

bool has_index(const fs::path& path) {
  std::string extension = path.extension().string();
  if (extension.size() < 2 || extension[1] != 'D') return false;
  extension[1] = 'K';
  fs::path index = path;
  return fs::exists(index.replace_extension(extension));
}

// Names that are missing from other or differ there are listed plainly, and those found only in
// other get "(gone)". In differing(now, before) that marks a file which the stopped run lost.
std::string differing(const FileStates& one, const FileStates& other) {
  std::string names;
  for (const auto& [name, state] : one) {
    const auto found = other.find(name);
    if (found == other.end() || found->second != state) names += name + " ";
  }
  for (const auto& [name, state] : other) {
    if (!one.contains(name)) names += name + "(gone) ";
  }
  return names;
}

}  // namespace

FileStates states_of(const Home& home, const std::vector<std::string>& directories,
                     const std::vector<std::string>& scratch) {
  FileStates states;
  for (const std::string& directory : directories) {
    for (const auto& entry : fs::directory_iterator(home.path(directory))) {
      if (!entry.is_regular_file() || is_index_of_pair(entry.path())) continue;
      const std::string name = directory + "/" + entry.path().filename().string();
      if (std::find(scratch.begin(), scratch.end(), name) != scratch.end()) continue;
      // Semaphores are held by being open, the journal is the means, not the books, and the copies of the
      // company file that the menu keeps at each start are rotated on their own terms.
      const std::string extension = entry.path().extension().string();
      const std::string stem = entry.path().stem().string();
      if (entry.path().filename() == "QTA.JNL" || (extension.size() > 1 && extension[1] == 'S') ||
          stem == "COMPBAC")
        continue;
      // The entry is made before anything is read, so a keyed file without records still counts as
      // present.
      std::vector<std::string>& state = states[name];
      if (!has_index(entry.path())) {
        state.push_back(home.read(name));
        continue;
      }
      const KeyedPair pair = read_keyed_pair(entry.path().string());
      for (const std::string& fault : keyed_file_faults(pair)) state.push_back("FAULT " + fault);
      // Records are read only from a pair without faults. Otherwise the FAULT lines stand alone,
      // and the sweep finds them by that prefix.
      if (state.empty()) state = records_by_key(pair);
    }
  }
  return states;
}

int sweep_every_write(const std::function<void(TestStation&)>& change, Stopping how,
                      const std::vector<std::string>& directories,
                      const std::function<bool(const Home&)>& between,
                      const std::vector<std::string>& scratch,
                      const std::function<void(const Home&)>& prepare) {
  InstalledHome home;
  // This comes before the snapshot, so what prepare does is part of the starting point to which
  // the runs return.
  if (prepare) prepare(home);
  const auto untouched = files_under(home);
  const FileStates before = states_of(home, directories, scratch);
  int writes = 0;
  int first = 1;  // the first write that could touch the directories: the earlier ones cannot matter
  {
    TestStation station(home);
    change(station);
    writes = station.faults().writes();
    const std::vector<std::string>& log = station.faults().write_log();
    const auto touches = [&](const std::string& path) {
      // Writes to the journal count as well, because a stop there decides what the next station
      // has to settle.
      return contains(path, "QTA.JNL") ||
             std::any_of(directories.begin(), directories.end(),
                         [&](const auto& dir) { return contains(path, home.path(dir) + "/"); });
    };
    // Writes are numbered from 1 and the log from 0: if the third entry is the first that matters,
    // its index is 2 and first becomes 3. If none matters, first lies past the end of the log.
    first = static_cast<int>(std::find_if(log.begin(), log.end(), touches) - log.begin()) + 1;
  }
  const FileStates after = states_of(home, directories, scratch);
  // With equal states the comparisons below would prove nothing, so a change without effect is a
  // failure.
  EXPECT_NE(before, after) << "the change changed nothing";

  for (int nth = first; nth <= writes; ++nth) {
    SCOPED_TRACE("stopped at write " + std::to_string(nth));
    put_back(home, untouched);
    {
      // The inner block ends the stopped station before the next one settles the journal.
      TestStation station(home);
      if (how == Stopping::kill) {
        station.faults().stop_at_write(nth);
      } else {
        station.faults().cut_power_at_write(nth);
      }
      change(station);
      station.faults().power_back();
    }
    TestStation next(home);
    // After a cut, the next station may have booted again, under another name even, or not at all, as when
    // only the drive's server lost its power: the journal must not depend on telling them apart.
    if (how == Stopping::power_cut && nth % 2 == 1) {
      next.machine.boot = "after the cut";
      next.machine.name = "RENAMED";
    }
    // A stopped change may be half written until the journal is settled, so the states are read
    // only after this.
    EXPECT_EQ(server::settle_journal(next), DosError::none);
    const FileStates now = states_of(home, directories, scratch);
    std::string faults;
    for (const auto& [name, state] : now) {
      for (const std::string& line : state) {
        if (line.starts_with("FAULT ")) faults += name + ": " + line + "; ";
      }
    }
    // A state between two changes is accepted only if no keyed file has a fault and between was
    // given and agrees; an empty function counts as false.
    EXPECT_TRUE(now == before || now == after || (faults.empty() && between && between(home)))
        << faults << "unlike before: " << differing(now, before)
        << "; unlike after: " << differing(now, after);
  }
  return writes;
}

void PrintTo(const DialogueChange& change, std::ostream* stream) { *stream << change.name; }

int sweep_dialogue(const DialogueChange& change, Stopping how) {
  return sweep_every_write(
      [&](TestStation& station) {
        // The script is filled before the suite starts. It must bear any course, since a stopped
        // run need not reach the screens it expects.
        change.keys(station.script());
        station.script().tolerate_any_course();
        run_suite(station);
      },
      how, change.directories, change.between, change.scratch, change.prepare);
}

void add_second_printer(const Home& home) {
  change_record<PrinterSetup>(home, system_company_file_name, "T1", [](PrinterSetup& setup) {
    // Both copies are made before the list is replaced, so it can be built from its own first
    // printer.
    setup.printers = {setup.printers[0], setup.printers[0]};
    setup.printers[1].printer_name = "Second";
  });
}

}  // namespace qta::test
