#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/suite/suite_test.h"

namespace qta::test {

// The files of some directories of an installation as a program reads them: each keyed file's records in the
// order of their first key, with whatever the checker finds wrong with it, and the bytes of every other file.
using FileStates = std::map<std::string, std::vector<std::string>>;
// Files named in `scratch` (as "C/QTA/01GLDATA/GL06APX.D01") are left out: work files that a program makes
// anew each time.
FileStates states_of(const Home& home, const std::vector<std::string>& directories,
                     const std::vector<std::string>& scratch = {});

enum class Stopping { kill, power_cut };

// Runs a change on the sample installation once without trouble, and then again for each of its writes with
// the station stopped just before that write, or the power cut there. After each, a new station settles the
// journal, as the next station to open the files would, and the directories must be wholly as they were
// before the change or as they were after it. After a power cut, the next station has a new boot and host
// name at every other write, and the same ones at the others. `prepare`, when given, first adapts the sample
// installation to the change. Answers the number of writes.
//
// A dialogue that makes several changes, one after the other, may also leave the state between two of them:
// `between` then tells whether the files are as some such state must be.
int sweep_every_write(const std::function<void(TestStation&)>& change, Stopping how,
                      const std::vector<std::string>& directories,
                      const std::function<bool(const Home&)>& between = {},
                      const std::vector<std::string>& scratch = {},
                      const std::function<void(const Home&)>& prepare = {});

// A dialogue typed into the suite that makes a change, and what a sweep of it watches.
struct DialogueChange {
  const char* name;
  std::function<void(Script&)> keys;
  std::vector<std::string> directories;
  std::function<bool(const Home&)> between = {};
  std::vector<std::string> scratch = {};
  std::function<void(const Home&)> prepare = {};
};
void PrintTo(const DialogueChange& change, std::ostream* stream);

// sweep_every_write for the dialogue; the script goes on however the stop falls.
int sweep_dialogue(const DialogueChange& change, Stopping how);

// Gives terminal T1 a second printer, to which a report can be moved.
void add_second_printer(const Home& home);

}  // namespace qta::test
