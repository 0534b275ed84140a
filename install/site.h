#pragma once

#include <string>
#include <vector>

#include "install/text_tables.h"
#include "records/data_file_names.h"
#include "runtime/table.h"

namespace qta::install {

inline const std::string sample_company = "01";
inline const std::string sample_generation = "01";
inline constexpr int sample_period = 6;

// An installation that is being built. The station stands in its program directory, with the file server
// running and no driver. Failures throw.
struct Site {
  Runtime& rt;
  std::string source_directory;  // the host's path of install/
  int year = 0;                  // two digits; the sample companies keep their books in it

  // Sources are named from install/: "sample/ledger.txt".
  std::string source_text(const std::string& source) const;
  TextTables tables(const std::string& source) const;

  void write_file(const std::string& name, std::string_view content) const;

  template <DiskRecord Record>
  void write_plain_file(const std::string& name, const std::vector<Record>& records) const {
    std::string content;
    for (const Record& record : records) content += bytes_of(record);
    write_file(name, content);
  }

  // Creates a keyed file and leaves it open, alone in the set.
  template <DiskRecord Record>
  Table<Record> create(const std::string& name, const KeyedLayout& layout = Record::layout()) const {
    Table<Record> table(rt, name, name, open_mode::exclusive);
    create_and_open(table, layout);
    return table;
  }

  template <DiskRecord Record>
  void write_keyed_file(const std::string& name, const std::vector<Record>& records) const {
    const Table<Record> table = create<Record>(name);
    for (const Record& record : records) table.add(record);
    rt_closeall(rt);
  }

  // A keyed file with one record for each row. Returns the records.
  template <class Maker>
  auto write_table(const std::string& name, const std::vector<TextRow>& rows, Maker record_from_row) const {
    std::vector<decltype(record_from_row(rows.front()))> records;
    for (const TextRow& row : rows) records.push_back(record_from_row(row));
    write_keyed_file(name, records);
    return records;
  }

  DataFileNames sample_names(Module module) const {
    return {data_path(sample_company, module), module, sample_generation, sample_company};
  }
  // "C:\QTA\01GLDATA\", which is made if need be. Invoicing shares the directory of receivables.
  std::string data_path(std::string_view company_id, Module module) const;

 private:
  void create_and_open(const KeyedFile& file, const KeyedLayout& layout) const;
};

std::string read_host_file(const std::string& path);

}  // namespace qta::install
