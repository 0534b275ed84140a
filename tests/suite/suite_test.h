#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/table.h"
#include "tests/harness/keyed_file_checker.h"
#include "tests/harness/test_station.h"

namespace qta::test {

// A new installation with the sample companies and all programs that have been built.
class InstalledHome : public Home {
 public:
  InstalledHome();
};

// Runs TSL.EXE's body on the station, with the driver and this command list, and returns its exit code.
int run_suite(TestStation& station, const std::string& command_list = "");

// Runs work that reads or changes keyed files on a station of its own, which has the server and no driver.
void with_files(const Home& home, const std::function<void(Runtime&)>& work);

// Opens one keyed file, alone in the set.
template <DiskRecord Record>
Table<Record> open_table(Runtime& rt, const std::string& name, int mode = open_mode::shared) {
  Table<Record> table(rt, name, name, mode);
  if (auto failure = rt_openfiles(rt, {table})) table.check(failure->status, "open");
  return table;
}

// All records of a keyed file in key order. Names are DOS paths from C:\QTA: "01GLDATA\\GLCOMP.D01".
template <DiskRecord Record>
std::vector<Record> records_of(const Home& home, const std::string& name, int key_number = 1) {
  std::vector<Record> records;
  with_files(home, [&](Runtime& rt) {
    for (const Record& record : open_table<Record>(rt, name, open_mode::shared_read).scan(key_number)) {
      records.push_back(record);
    }
  });
  return records;
}

template <DiskRecord Record>
Record record_of(const Home& home, const std::string& name, const std::string& key) {
  Record record{};
  with_files(home, [&](Runtime& rt) {
    record = open_table<Record>(rt, name, open_mode::shared_read).find(key).value();
  });
  return record;
}

// Changes fields of a record other than its keys.
template <DiskRecord Record>
void change_record(const Home& home, const std::string& name, const std::string& key,
                   const std::function<void(Record&)>& change) {
  with_files(home, [&](Runtime& rt) {
    const Table<Record> table = open_table<Record>(rt, name);
    Row<Record> row = table.find(key).value();
    change(row);
    table.rewrite(row);
  });
}

// What the structure checker finds in any keyed file of the installation.
std::vector<std::string> faults_of_all_keyed_files(const Home& home,
                                                   LastWriter writer = LastWriter::finished);

// From the title screen to the main menu.
Script& sign_on(Script& script, const std::string& company_id = "01");
// From the main menu out of the suite.
Script& sign_off(Script& script);

// One installation and one station of configuration type T1.
class SuiteTest : public testing::Test {
 protected:
  Script& script() { return station.script(); }
  int run(const std::string& command_list = "") { return run_suite(station, command_list); }
  // What went to LPT1.
  std::string printed() const;

  InstalledHome home;
  TestStation station{home};
};

}  // namespace qta::test
