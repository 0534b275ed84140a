/*
 * Gives a test a station with a freshly installed add-on and helpers that reach its files by plain
 * name. The line builders lay out records by column, so that tests can state the bytes they
 * expect. records() goes through a real Dictionary, while read and write go straight to the files
 * under the home.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/dictionary/dictionary.h"
#include "addon/library/file_access.h"
#include "install/data_set.h"
#include "platform/program_entry.h"
#include "tests/harness/locations.h"
#include "tests/harness/test_station.h"

namespace qta::addon {

using Lines = std::vector<std::string>;
using testing::ElementsAre;
using testing::HasSubstr;

// A station with the add-on's data files, and none of the suite's.
struct InstalledAddon {
  InstalledAddon() {
    // This Runtime serves the installation and is gone before the test body starts.
    Runtime rt(station);
    install::install_addon({rt, test::source_path("install")});
  }

  test::Script& script() { return station.script(); }
  int run(ProgramBody body, const Arguments& arguments = {}) {
    return station.run([&] { return body(station, arguments); });
  }
  std::string read(const std::string& name) const { return home.read("C/QTA/" + name); }
  void write(const std::string& name, std::string_view content) const {
    home.write("C/QTA/" + name, content);
  }
  bool exists(const std::string& name) const { return home.exists("C/QTA/" + name); }

  Lines names(std::string_view pattern = "*.*") {
    Lines found;
    // A search without a result leaves the list empty, which lets tests compare with Lines{}.
    if (const auto entries = station.files().find(pattern)) {
      for (const DirectoryEntry& entry : *entries) found.push_back(entry.name);
    }
    return found;
  }

  // Through the index, as the file holds them.
  Lines records(const std::string& dictionary_name, std::string_view key = "") {
    // A new Dictionary for each call shows what the files hold now, whatever another Dictionary
    // has in memory. An empty key fetches all records.
    Dictionary dictionary(station, dictionary_name);
    dictionary.reopen();
    Lines lines;
    for (const StoredRecord& record : dictionary.ddfetch(key, 0)) {
      const std::string line = ddwrite(record);
      lines.push_back(line.substr(0, line.size() - line_end.size()));
    }
    return lines;
  }

  // The home must be declared before the station, which is built from it and destroyed before it.
  test::Home home;
  test::TestStation station{home};
};

struct AddonTest : testing::Test, InstalledAddon {};

// The file name starts at column 36 (1 + 4 + 31) provided that the view number has four
// characters.
inline std::string procedure_line(std::string_view view_no, std::string_view name, std::string_view file) {
  return "P" + std::string(view_no) + padded(name, 31).append(file);
}

inline std::string view_line(std::string_view name, std::string_view view_no, std::string_view files) {
  // The count comes from the list, four characters a file: "00010002" gives "0002". The list
  // itself starts at column 44.
  return "V" + padded(name, 31) + padded(view_no, 8) + zero_padded(files.size() / 4, 4).append(files);
}

template <class Action>
std::optional<InternalError> error_of(Action action) {
  // Other exceptions pass through and fail the test.
  try {
    action();
  } catch (const InternalError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace qta::addon
